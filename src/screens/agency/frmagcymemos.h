#pragma once
// "AGCY Other Information": the loan officer's thirteen discussions of the project, one text per
// topic of the summary form (items 11 to 22), in the AGCY_PROJ_SUMMARY row.
#include "entry/entryscreen.h"

namespace qv {

class TopicMemo;

class frmAGCYMemos : public EntryScreen {
    Q_OBJECT
public:
    explicit frmAGCYMemos(QWidget *parent = nullptr);
    ~frmAGCYMemos() override { Unload(); }

    TopicMemo *Topics() const { return topics_; }
    void SaveScreen() override;

protected:
    void OnActivation() override;
    void OnDeactivation() override;

private:
    TopicMemo *topics_ = nullptr;
};

} // namespace qv
