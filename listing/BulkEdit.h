#pragma once

#include "core/AccountSession.h"
#include "core/WorkProgress.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// "Mehrere bearbeiten ...": one change for many prepared listings at once. Every changed
// listing is checked with the editor's check; one that would fail keeps its old values
// and is reported with its findings. The passing ones are stored in one transaction.
class BulkEdit {
public:
    struct Price {
        enum class Mode { Keep, Set, Percent };
        Mode mode = Mode::Keep;
        // The new amount, or the change in percent (-10 lowers by a tenth).
        double value = 0;
        // The price after the change, rounded to cents.
        double applied(double before) const;
    };

    struct Change {
        Price startPrice;
        Price buyNowPrice;
        std::optional<int> durationDays;
        std::optional<int> quantity;
        std::optional<double> shippingCost;
        // The payment methods as stored (PaymentChoice::join).
        std::optional<QString> paymentText;
        std::optional<int> categoryId;
        std::optional<bool> bold;
        std::optional<bool> highlight;
        std::optional<bool> topCategory;
        std::optional<bool> gallery;
        std::optional<bool> frontPage;
    };

    struct Failure {
        int id = 0;
        QString title;
        QStringList findings;
    };

    struct Outcome {
        int total = 0;
        int changed = 0;
        QList<Failure> failed;
        bool stopped = false;
    };

    explicit BulkEdit(AccountSession session);

    // A stop (progress answering false) changes nothing.
    Outcome run(const QList<int> &ids, const Change &change, const WorkProgress &progress = {});
    static QString summary(const Outcome &outcome);

private:
    AccountSession m_session;
};
