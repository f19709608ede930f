#pragma once

#include "listing/PictureSlots.h"
#include "ui/editor/ListingPage.h"

#include <QList>
#include <array>

struct ListingSummary;
class DescriptionPreview;
class QComboBox;
class QGroupBox;
class QLabel;
class QPixmap;
class QPushButton;

// "Ende": the summary of the checked listing with its fees, "Speichern in" and the save
// button.
class EndPage : public ListingPage {
    Q_OBJECT
public:
    EndPage(ListingEditor &editor, const QString &programDir, QWidget *parent = nullptr);

    void showSummary(const ListingSummary &summary);
    void setFeeLabelsShown(bool shown);
    void setExtrasShown(bool shown);
    void showThumbnail(int slot, const QPixmap &picture, bool noPicturesNote);
    // "Speichern in": 0 transfer list, 1 article master; locked, the seller cannot change it.
    void setSaveTarget(int target, bool locked);
    int saveTarget() const;
    void setSaveButtonShown(bool shown);
    void setSaveCaption(const QString &caption);

signals:
    void saveClicked();

private:
    QGroupBox *summaryGroup(const QString &caption, std::initializer_list<std::pair<const char *, const char *>> rows);
    void setSummaryText(const char *label, const QString &text);

    QGroupBox *ExtrasGroup = nullptr;
    std::array<QLabel *, PictureSlots::Count> Thumbnails{};
    QLabel *Label36 = nullptr;
    // Label49 to Label52 and "(Preisangaben ohne Gewähr)".
    QList<QLabel *> FeeLabels;
    QList<QLabel *> SummaryLabels;
    DescriptionPreview *WebBrowser1 = nullptr;
    QComboBox *ComboBox11 = nullptr;
    QPushButton *Button1 = nullptr;
};
