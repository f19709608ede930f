#pragma once

#include <QIdentityProxyModel>

// The file list of Qt's own file dialog with sizes and modification dates written in the
// program's display locale; Qt writes them in the system's, which may be English or C.
class DefaultLocaleFileModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
