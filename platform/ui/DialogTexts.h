#pragma once
#include <QIdentityProxyModel>

// The file dialog's columns in the window's language: the file system model
// writes its sizes and dates in the system's locale (English under C.UTF-8)
// and its types ("Folder", "txt File") in English, which Qt's Japanese lacks.
class TDialogTexts : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;
};
