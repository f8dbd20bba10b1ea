// The open dialog's file list with sizes and dates written the German way.
#pragma once

#include <QIdentityProxyModel>

// Qt's file model writes sizes and dates in the system locale, which on a machine without
// a German locale is English ("14 Dec"); this layer writes them in the default locale,
// which the program sets to German. Everything else passes through unchanged.
class TGermanFileDetails : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override;
};
