#pragma once

#include "core/AccountSession.h"

#include <QList>

// Moves prepared listings between the transfer list and the article master, for many
// listings at once and in one transaction.
class ListingMove {
public:
    explicit ListingMove(AccountSession session);

    // "In Artikelstamm verschieben": the transfer list's listings become article master
    // listings, with their pictures. Returns how many moved.
    int moveToArticleMaster(const QList<int> &ids);
    // "In Übertragungsliste kopieren": new transfer-list listings with the same values and
    // picture files of their own; the article master keeps its listings. Returns how many
    // were copied.
    int copyToTransferList(const QList<int> &ids);

private:
    AccountSession m_session;
};
