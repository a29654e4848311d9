#pragma once
// Professional Service Fees & Key People Information: the professional services paid for the
// application (SERVICE_FEE rows of type "B"; the lender's fees are type "L" of the same table and
// key sequence) and the key people of the borrower (PROJ_MGMT rows of kind "KEY"; the life-insured
// employees of the project screen are kind "LIFE").
#include "entry/entryscreen.h"

namespace qv {

class GridView;

class frmServices : public EntryScreen {
    Q_OBJECT
public:
    explicit frmServices(QWidget *parent = nullptr);
    ~frmServices() override { Unload(); }

    GridView *Services() const { return services_; }
    GridView *KeyPeople() const { return keyPeople_; }

private:
    GridView *services_ = nullptr;
    GridView *keyPeople_ = nullptr;
};

} // namespace qv
