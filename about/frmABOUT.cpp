#include "frmABOUT.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "ColorRef.h"
#include "KavrelVersion.h"
#include "ProductInfo.h"
#include "ProgramWindows.h"
#include "ShellHelpers.h"
#include "forms/FormDefinition.h"
#include "forms/KeyPreview.h"
#include "forms/OwnedWindow.h"

using namespace kavrel;
using forms::ControlDef;
using forms::Kind;

namespace {

const forms::WindowDef kWindow{"About...", 7815, 3765, ":/pictures/about.jpg"};

constexpr ColorRef kLinkNormal = 0x00424242;
constexpr ColorRef kLinkHovered = 0x00000000;

// Name, kind, caption, left, top, width, height in twips, fore colour, auto-size, parent,
// picture, back colour, centred lines.
const ControlDef kControls[] = {
    {"picScroll", Kind::PictureBox, "", 90, 90, 4815, 2235, 0, false, nullptr,
     ":/pictures/about-panel.jpg", 0x00FFFFFF},
    {"lblScroll", Kind::Label, "Credits", 2055, 720, 525, 195, kLinkNormal, false, "picScroll",
     nullptr, 0x00FFFFFF, true},
    {"lblCopyright", Kind::Label, "Copyright", 135, 2880, 660, 195, 0x00000000, true},
    {"lblWeb", Kind::Label, "Website:", 135, 3195, 630, 195, 0x00000000, true},
    {"lblUrl", Kind::LinkLabel, "", 810, 3195, 2100, 195, kLinkNormal, true},
    {"lblMail", Kind::Label, "E-mail:", 135, 3465, 525, 195, 0x00000000, true},
    {"lblEmail", Kind::LinkLabel, "", 810, 3465, 1800, 195, kLinkNormal, true},
    {"lblDevelopment", Kind::Label, "Used Development Components:", 5085, 1980, 2250, 195,
     0x00FFFFFF, true},
    {"lblUrlDev(0)", Kind::LinkLabel, "XPCmdButton - command button", 5085, 2385, 2100, 195,
     kLinkNormal, true},
    {"lblUrlDev(1)", Kind::LinkLabel, "clsBASE64 - Base64 engine", 5085, 2655, 1900, 195,
     kLinkNormal, true},
    {"lblUrlDev(2)", Kind::LinkLabel, "clsSYSINF - system information", 5085, 2925, 2200, 195,
     kLinkNormal, true},
    {"lblUrlDev(3)", Kind::LinkLabel, "modFIREWALL - firewall module", 5085, 3195, 2200, 195,
     kLinkNormal, true},
    {"lblUrlDev(4)", Kind::LinkLabel, "Visit the Kavrel Works website", 5085, 3465, 2200, 195,
     kLinkNormal, true},
    {"timScroll", Kind::Timer, "", 0, 0, 0, 0},
};

// The pages lblUrlDev (0) to (4) open, under the maker's website.
const char *const kDevelopmentPages[] = {
    "components/xpcmdbutton/",
    "components/clsbase64/",
    "components/clssysinf/",
    "components/modfirewall/",
    "",
};

constexpr int kScrollInterval = 80;  // milliseconds
constexpr int kScrollStep = 25;      // twips per tick
constexpr int kTwipsPerPixel = 15;
constexpr int kShowNormal = 1;
constexpr int kShowMaximized = 3;

// Rounds down, also above the panel's top, so the credits keep the same pace there
// instead of pausing on pixel 0 while the twips cross zero.
int twipsToPixelsDown(int twips) {
    const int pixels = twips / kTwipsPerPixel;
    return twips % kTwipsPerPixel < 0 ? pixels - 1 : pixels;
}

// The label word directly followed by the version block's legal notice, no blank between.
QString legalNotice() {
    return QStringLiteral("Copyright") + QString::fromUtf8(KAVREL_LEGAL_COPYRIGHT);
}

QString creditsText() {
    const QString rule(32, u'_');
    const QString description = product::fileDescription();
    // One entry per line of the credits, lines 1 to 42; the first nine leave the panel
    // empty for a moment at opening.
    const QStringList lines = {
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        description,
        QStringLiteral("Version ") + AppVersion(),
        rule,
        {},
        legalNotice(),
        QStringLiteral("All Rights Reserved."),
        {},
        {},
        QStringLiteral("WEBSITE"),
        rule,
        {},
        QUrl(product::productPage()).host(),
        QUrl(product::website()).host(),
        {},
        {},
        QStringLiteral("CONTACT"),
        rule,
        {},
        product::supportMail(),
        {},
        {},
        QStringLiteral("W A R N I N G"),
        {},
        QStringLiteral("This program is protected by copyright law"),
        QStringLiteral("and by international treaties."),
        {},
        QStringLiteral("Reproducing or distributing this program, or any"),
        QStringLiteral("part of it, without permission may result in"),
        QStringLiteral("severe civil and criminal penalties and will be"),
        QStringLiteral("prosecuted to the fullest extent the law allows."),
        {},
        {},
        QStringLiteral("Thank you for using ") + description + u'!',
    };
    return lines.join(QStringLiteral("\r\n"));
}

void setForeColor(QLabel *label, ColorRef color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(color));
    label->setPalette(palette);
}

void setAutoSizedText(QLabel *label, const QString &text) {
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->adjustSize();
}

}  // namespace

frmABOUT::frmABOUT(QWidget *owner) : QDialog(owner, forms::ownedWindowFlags()) {
    setObjectName(QStringLiteral("frmABOUT"));
    setModal(true);
    forms::applyWindowDef(this, kWindow);
    forms::buildControls(this, kControls);
    m_picScroll = findChild<QWidget *>(QStringLiteral("picScroll"));
    m_lblScroll = label("lblScroll");
    m_lblUrl = label("lblUrl");
    m_lblEmail = label("lblEmail");
    for (std::size_t i = 0; i < m_lblUrlDev.size(); ++i) {
        m_lblUrlDev[i] = findChild<QLabel *>(QStringLiteral("lblUrlDev(%1)").arg(i));
    }
    m_timScroll = findChild<QTimer *>(QStringLiteral("timScroll"));

    // Every control has mouse handlers here; labels report moves only with tracking on.
    setMouseTracking(true);
    for (QWidget *control : findChildren<QWidget *>()) {
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }
    connect(m_timScroll, &QTimer::timeout, this, &frmABOUT::timScroll_Timer);
    forms::closeOnEscape(this);
    registerProgramWindow(ProgramWindow::About, this);
    Form_Load();
    forms::centreOnOwner(this);
}

frmABOUT::~frmABOUT() = default;

QLabel *frmABOUT::label(const char *name) const {
    return findChild<QLabel *>(QString::fromLatin1(name));
}

void frmABOUT::Form_Load() {
    setWindowTitle(QStringLiteral("About..."));
    SetIcon(this, QStringLiteral("AAA"), false);
    m_timScroll->setInterval(kScrollInterval);

    const QString credits = creditsText();
    m_scrollTop = m_lblScroll->y() * kTwipsPerPixel;
    m_lblScroll->setTextFormat(Qt::PlainText);
    m_lblScroll->setText(credits);
    m_lblScroll->setGeometry(0, twipsToPixelsDown(m_scrollTop), m_picScroll->width(),
                             m_lblScroll->sizeHint().height());
    m_lblScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    setAutoSizedText(label("lblCopyright"), legalNotice());
    setAutoSizedText(m_lblUrl, product::website());
    setAutoSizedText(m_lblEmail, product::supportMail());
    m_timScroll->start();
}

void frmABOUT::timScroll_Timer() {
    const int height = m_lblScroll->height() * kTwipsPerPixel;
    if (m_scrollTop > height - 2 * height) {
        m_scrollTop -= kScrollStep;
    } else {
        m_scrollTop = m_picScroll->height() * kTwipsPerPixel;
    }
    m_lblScroll->move(0, twipsToPixelsDown(m_scrollTop));
}

void frmABOUT::ResetLinkColors() {
    setForeColor(m_lblUrl, kLinkNormal);
    setForeColor(m_lblEmail, kLinkNormal);
    for (QLabel *link : m_lblUrlDev) {
        setForeColor(link, kLinkNormal);
    }
}

void frmABOUT::lblUrl_MouseMove() {
    setForeColor(m_lblUrl, kLinkHovered);
    setForeColor(m_lblEmail, kLinkNormal);
}

void frmABOUT::lblEmail_MouseMove() {
    setForeColor(m_lblEmail, kLinkHovered);
    setForeColor(m_lblUrl, kLinkNormal);
}

void frmABOUT::lblUrlDev_MouseMove(int index) {
    for (std::size_t i = 0; i < m_lblUrlDev.size(); ++i) {
        setForeColor(m_lblUrlDev[i], static_cast<int>(i) == index ? kLinkHovered : kLinkNormal);
    }
}

void frmABOUT::lblUrl_Click() {
    ShellOpen(m_lblUrl->text(), kShowMaximized);
}

void frmABOUT::lblEmail_Click() {
    // Handed over as written; the platform's opener encodes what its transport needs.
    ShellOpen(QStringLiteral("mailto:") + product::makerName() + u'<' + m_lblEmail->text() +
                  QStringLiteral(">?Subject=*** Your subject here *** (Generated by Kavrel)."),
              kShowNormal);
}

void frmABOUT::lblUrlDev_Click(int index) {
    ShellOpen(product::website() + QString::fromLatin1(kDevelopmentPages[index]), kShowMaximized);
}

void frmABOUT::linkMouseMove(QObject *link) {
    if (link == m_lblUrl) {
        lblUrl_MouseMove();
    } else if (link == m_lblEmail) {
        lblEmail_MouseMove();
    } else {
        for (std::size_t i = 0; i < m_lblUrlDev.size(); ++i) {
            if (link == m_lblUrlDev[i]) {
                lblUrlDev_MouseMove(static_cast<int>(i));
            }
        }
    }
}

void frmABOUT::linkClick(QObject *link) {
    if (link == m_lblUrl) {
        lblUrl_Click();
    } else if (link == m_lblEmail) {
        lblEmail_Click();
    } else {
        for (std::size_t i = 0; i < m_lblUrlDev.size(); ++i) {
            if (link == m_lblUrlDev[i]) {
                lblUrlDev_Click(static_cast<int>(i));
            }
        }
    }
}

bool frmABOUT::eventFilter(QObject *watched, QEvent *event) {
    const bool isLink =
        watched == m_lblUrl || watched == m_lblEmail ||
        std::find(m_lblUrlDev.begin(), m_lblUrlDev.end(), watched) != m_lblUrlDev.end();
    const bool isCredits = watched == m_picScroll || watched == m_lblScroll;
    switch (event->type()) {
        case QEvent::MouseMove:
            if (isLink) {
                linkMouseMove(watched);
            } else {
                ResetLinkColors();
            }
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (isCredits) {
                m_timScroll->stop();
            }
            const bool beginsClick =
                event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton;
            m_pressedLink = isLink && beginsClick ? watched : nullptr;
            return isCredits || isLink;
        }
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (isCredits) {
                m_timScroll->start();
            }
            if (isLink && mouse->button() == Qt::LeftButton && m_pressedLink == watched &&
                static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint())) {
                m_pressedLink = nullptr;
                linkClick(watched);
            }
            return isCredits || isLink;
        }
        default:
            return false;
    }
}

void frmABOUT::mouseMoveEvent(QMouseEvent *event) {
    ResetLinkColors();
    event->accept();
}

void frmABOUT::closeEvent(QCloseEvent *event) {
    Form_QueryUnload();
    QDialog::closeEvent(event);
}

void frmABOUT::Form_QueryUnload() {
    m_timScroll->stop();
}
