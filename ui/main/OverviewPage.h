#pragma once

#include "listing/SalesOverview.h"

#include <QDate>
#include <QFrame>
#include <array>
#include <functional>
#include <optional>

class Database;
class QBarSet;
class QChart;
class QChartView;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;

// "Übersicht": how the account's sales go, as key figures and four charts drawn from the
// downloaded lists, for a period the seller chooses.
class OverviewPage : public QFrame {
    Q_OBJECT
public:
    enum class Chart { MonthlyRevenue, WeeklyRevenue, SellThrough, Categories };
    static constexpr int ChartCount = 4;

    explicit OverviewPage(QWidget *parent = nullptr);

    // Reads the account's downloaded lists and shows the chosen period as of today.
    void load(Database &db, int userID, int aukid, const QString &moneySymbol, const QDate &today);
    void setPeriod(SalesOverview::Period period);
    SalesOverview::Period period() const;
    const SalesOverview::Figures &figures() const { return m_figures; }

    // What hovering a bar shows.
    QString barText(Chart chart, int index) const;
    QChartView *chartView(Chart chart) const { return m_views[static_cast<size_t>(chart)]; }
    // Writes the page as a PNG file; false when it could not be written.
    bool saveImage(const QString &path);
    // Asks where "Als Bild speichern ..." writes to; a file dialog unless a test replaces it.
    using SavePathChooser = std::function<QString(QWidget *parent)>;
    void setSavePathChooser(SavePathChooser chooser) { m_chooseSavePath = std::move(chooser); }
    // Asks where "Zahlen exportieren ..." writes the figures behind the charts to.
    void setExportPathChooser(SavePathChooser chooser) { m_chooseExportPath = std::move(chooser); }

    QComboBox *ComboBox1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QLabel *RevenueLabel = nullptr;
    QLabel *SoldLabel = nullptr;
    QLabel *UnsoldLabel = nullptr;
    QLabel *RateLabel = nullptr;
    QLabel *AverageLabel = nullptr;
    QLabel *RunningLabel = nullptr;
    QLabel *EmptyLabel = nullptr;

private:
    QWidget *buildHeader();
    QWidget *buildFigures();
    QLabel *addFigure(QGridLayout *grid, int column, const QString &caption, const char *name);
    void showFigures();
    void showKeyFigures();
    void setChart(Chart chart, QChart *content);
    QChart *revenueChart(const std::vector<SalesOverview::Bucket> &buckets, const QString &title, Chart which);
    QChart *sellThroughChart();
    QChart *categoryChart();
    void connectHover(QBarSet *set, Chart chart);
    QString money(double amount) const;
    void Button1Click();
    void Button2Click();

    std::optional<SalesDays> m_days;
    std::optional<SalesOverview> m_overview;
    SalesOverview::Figures m_figures;
    QDate m_today;
    QString m_moneySymbol;
    std::array<QChartView *, ChartCount> m_views{};
    SavePathChooser m_chooseSavePath;
    SavePathChooser m_chooseExportPath;
};
