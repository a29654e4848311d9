#pragma once
// The help window of the program: HTML pages from AppPath/help. The three regulation items of the
// Help menu open the agency's regulation pages there (files the agency may replace); the
// "Contents" button leads to the pages on using the program. Escape or Ctrl+W closes it.
#include <QMainWindow>

class QTextBrowser;

namespace qv {

// The regulation pages of the Help menu, index 1..3.
QString RegulationHelpFile(int index);
// The help file of a section screen (F1): each agency screen has its own page, the other screens
// the page on their group; the print screen and the main menu their own. The index for anything
// else.
QString SectionHelpFile(int sectionIndex);
// The full path of a section's help page, or of the help index when contents is true.
QString HelpPageOf(int sectionIndex, bool contents);
// The path of a help page ("index.html"): AppPath's help folder, or the installed one.
QString HelpFilePath(const QString &page);

class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);
    // Shows a page (a missing page is reported inside the window).
    void ShowPage(const QString &path);
    QString CurrentPage() const { return current_; }
    // The one help window of the program, created on first use.
    static HelpWindow *Instance(QWidget *parent);
    static void ShowRegulation(int index, QWidget *parent);
    // Shows a page in the help window and brings the window to the front. The window belongs to
    // parent's window, so a modal dialog asking for help does not block it.
    static void Open(const QString &path, QWidget *parent);

private:
    QTextBrowser *browser_;
    QString current_;
};

} // namespace qv
