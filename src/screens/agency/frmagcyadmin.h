#pragma once
// "AGCY Administrative Information": the office data of the certificate of incumbency and
// signature (the single AGCY_GLOBAL row of the global database, shared by every project) and three
// agreement dates of the project.
#include "entry/entryscreen.h"

#include <QVariantList>

class QLineEdit;

namespace qv {

class FieldSet;

class frmAGCYAdmin : public EntryScreen {
    Q_OBJECT
public:
    explicit frmAGCYAdmin(QWidget *parent = nullptr);
    ~frmAGCYAdmin() override { Unload(); }

    FieldSet *Office() const { return office_; }
    FieldSet *Dates() const { return dates_; }
    void SaveScreen() override;

private:
    QWidget *OfficialsFrame();
    QWidget *AddressFrame();
    QWidget *OtherFrame();
    void LoadOffice();
    bool SaveOffice();

    FieldSet *office_ = nullptr;
    QVariantList officeRead_; // the office row as this screen read or saved it
    FieldSet *dates_ = nullptr;
};

} // namespace qv
