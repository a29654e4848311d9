#pragma once

#include "updatelogic.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace updater {

// The window "Automatic Update": an input panel and a progress panel of one size, centred,
// one visible at a time.
class AutoUpdateWindow : public QWidget {
    Q_OBJECT
public:
    struct Options {
        UpdateConfig config;
        // Unattended run (--auto): "Update Complete" goes to standard output instead of a
        // message box, so nothing waits for a click.
        bool unattended = false;
    };

    explicit AutoUpdateWindow(Options options, QWidget *parent = nullptr);

    UpdateLogic *logic() const { return m_logic; }

public slots:
    void getUpdate(); // "Get Update"

signals:
    // Emitted once "Get Update" has ended: Started after "Update Complete" (the window has
    // closed), any other result while the window stays on the progress panel.
    void updateEnded(updater::UpdateResult result);
    // The window was closed: with the result of its last "Get Update" (Cancelled when none ended
    // with a result, or when the window was closed while the update ran, which stops it).
    void windowClosed(updater::UpdateResult result);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showStatus(const QString &first, const QString &second);
    void showProgress(qint64 received, qint64 total);
    void onFinished(UpdateResult result);
    void centrePanels();

    Options m_options;
    UpdateLogic *m_logic;
    QFrame *m_input;
    QFrame *m_progress;
    QLineEdit *m_fileName;
    QLineEdit *m_supportUrl;
    QPushButton *m_getUpdate;
    QLabel *m_status1;
    QLabel *m_status2;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    UpdateResult m_result = UpdateResult::Cancelled;
    bool m_closed = false; // closed while the update ran: reported when it has stopped
};

} // namespace updater
