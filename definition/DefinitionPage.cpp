// LoadDefinitionPage and the rule for the page's links.
#include <QEvent>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include "PageLook.h"
#include "ShellHelpers.h"
#include "frmDEFINITION.h"

namespace kavrel::definition {

QString pageAddress() {
    return QStringLiteral("qrc:/definition/index.htm");
}

bool opensInShell(const QString &href) {
    // Anything shorter is no whole web address: "#", "about:", an empty href.
    constexpr qsizetype kShortest = 13;
    return href != QLatin1String("about:blank") && href != QLatin1String("http:///") &&
           href.size() >= kShortest;
}

}  // namespace kavrel::definition

namespace {

// A double click on the page does nothing: no word or link is left selected.
class DoubleClickBlocker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        return event->type() == QEvent::MouseButtonDblClick;
    }
};

}  // namespace

void LoadDefinitionPage(frmDEFINITION *window) {
    QTextBrowser *web = window->webDef();
    const QString address = kavrel::definition::pageAddress();
    web->setOpenLinks(false);
    web->setOpenExternalLinks(false);
    web->setContextMenuPolicy(Qt::NoContextMenu);
    web->viewport()->installEventFilter(new DoubleClickBlocker(web));
    // The window's artwork draws the frame round the page.
    web->setFrameShape(QFrame::NoFrame);
    web->setSearchPaths({});
    // Whatever navigates the browser, it keeps no way back or forward.
    QObject::connect(web, &QTextBrowser::historyChanged, web, [web] {
        if (web->backwardHistoryCount() > 0 || web->forwardHistoryCount() > 0) {
            web->clearHistory();
        }
    });
    // A new browser with a new document: the page and its companions are read from the
    // resources now, never from an earlier opening.
    web->setSource(QUrl(address), QTextDocument::HtmlResource);
    web->clearHistory();
    web->document()->setUndoRedoEnabled(false);
    new kavrel::definition::PageLook(web);
    web->setVisible(true);
    kavrel::ClearCachedUrl(address);
}
