// frmDEFINITION: the window that explains Base64.
//
// Its browser, webDef, shows the page the program carries among its own resources
// (page/INDEX.HTM with STYLE.CSS and the picture bg.jpg, loaded afresh at every opening).
// The browser is locked down: it never follows a link, keeps no history and shows no
// menu; a clicked link opens in the user's default browser through ShellOpen. The
// main window opens the window modally with itself as owner; closing discards it.
#pragma once

#include <QString>

#include "forms/OwnedWindow.h"

class QTextBrowser;
class QUrl;

namespace kavrel::definition {

// Where the page lives in the program's resources.
QString pageAddress();

// A link's address goes to the shell unless it is exactly "about:blank" or "http:///" or
// is shorter than 13 characters.
bool opensInShell(const QString &href);

}  // namespace kavrel::definition

class frmDEFINITION : public kavrel::forms::OwnedWindow {
    Q_OBJECT

public:
    // Builds the window over its owner (normally the main window) and loads the page.
    explicit frmDEFINITION(QWidget *owner);
    ~frmDEFINITION() override;

    QTextBrowser *webDef() const;

private:
    void Form_Load();
    void webDef_AnchorClicked(const QUrl &url);
    void Form_Unload();
};

// Locks the window's browser down and shows the built-in page in it.
void LoadDefinitionPage(frmDEFINITION *window);
