/*
 * Builds the About dialog from a control table, then scrolls a credits label upward through a
 * picture panel and runs a set of hover-coloured link labels. Form_Load fills the credits, places
 * them at the panel's table position and starts the timer. Each tick moves the label by a twip
 * offset held in m_scrollTop. The event filter watches every non-link control: any mouse move
 * there puts the links back to their normal colour, and a press on the credits pauses the scroll
 * until release. Link clicks pass an address to ShellOpen, and Form_QueryUnload stops the timer.
 */
#include "frmABOUT.h"

#include <QLabel>
#include <QMouseEvent>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "ColorRef.h"
#include "KavrelVersion.h"
#include "ProductInfo.h"
#include "ShellHelpers.h"
#include "forms/Controls.h"
#include "forms/KeyPreview.h"
#include "forms/LinkLabel.h"

using namespace kavrel;
using forms::ControlDef;
using forms::Kind;

namespace {

const forms::WindowDef kWindow{
    .name = "frmABOUT", .caption = "About...", .backgroundPicture = ":/pictures/about.jpg"};

// A link shows kLinkNormal until the pointer moves over it, then kLinkHovered until the pointer
// moves over another control or the window itself.
constexpr ColorRef kLinkNormal = 0x00424242;
constexpr ColorRef kLinkHovered = 0x00000000;
constexpr ColorRef kBlack = 0x00000000;

// A layout table reads best with each control on its own lines, as written.
// clang-format off
const ControlDef kControls[] = {
    {.name = "picScroll", .kind = Kind::PictureBox, .caption = "", .left = 90, .top = 90,
     .width = 4815, .height = 2235, .backColor = forms::kSeeThrough},
    {.name = "lblScroll", .kind = Kind::Label, .caption = "Credits", .left = 2055, .top = 720,
     .width = 525, .height = 195, .foreColor = kLinkNormal, .parent = "picScroll",
     .centred = true},
    {.name = "lblCopyright", .kind = Kind::Label, .caption = "Copyright", .left = 135,
     .top = 2880, .width = 660, .height = 195, .foreColor = kBlack, .autoSize = true},
    {.name = "lblWeb", .kind = Kind::Label, .caption = "Website:", .left = 135, .top = 3195,
     .width = 630, .height = 195, .foreColor = kBlack, .autoSize = true},
    {.name = "lblUrl", .kind = Kind::LinkLabel, .caption = "", .left = 855, .top = 3195,
     .width = 2100, .height = 195, .foreColor = kLinkNormal, .autoSize = true, .tab = 0},
    {.name = "lblMail", .kind = Kind::Label, .caption = "E-mail:", .left = 135, .top = 3465,
     .width = 525, .height = 195, .foreColor = kBlack, .autoSize = true},
    {.name = "lblEmail", .kind = Kind::LinkLabel, .caption = "", .left = 855, .top = 3465,
     .width = 1800, .height = 195, .foreColor = kLinkNormal, .autoSize = true, .tab = 1},
    {.name = "lblDevelopment", .kind = Kind::Label, .caption = "Used Development Components:",
     .left = 5085, .top = 1980, .width = 2250, .height = 195, .foreColor = 0x00FFFFFF,
     .autoSize = true},
    {.name = "lblUrlDev(0)", .kind = Kind::LinkLabel, .caption = "XPCmdButton - command button",
     .left = 5085, .top = 2385, .width = 2100, .height = 195, .foreColor = kLinkNormal,
     .autoSize = true, .tab = 2},
    {.name = "lblUrlDev(1)", .kind = Kind::LinkLabel, .caption = "clsBASE64 - Base64 engine",
     .left = 5085, .top = 2655, .width = 1900, .height = 195, .foreColor = kLinkNormal,
     .autoSize = true, .tab = 3},
    {.name = "lblUrlDev(2)", .kind = Kind::LinkLabel, .caption = "clsSYSINF - system information",
     .left = 5085, .top = 2925, .width = 2200, .height = 195, .foreColor = kLinkNormal,
     .autoSize = true, .tab = 4},
    {.name = "lblUrlDev(3)", .kind = Kind::LinkLabel, .caption = "modFIREWALL - firewall module",
     .left = 5085, .top = 3195, .width = 2200, .height = 195, .foreColor = kLinkNormal,
     .autoSize = true, .tab = 5},
    {.name = "lblUrlDev(4)", .kind = Kind::LinkLabel, .caption = "Visit the Kavrel Works website",
     .left = 5085, .top = 3465, .width = 2200, .height = 195, .foreColor = kLinkNormal,
     .autoSize = true, .tab = 6},
    {.name = "timScroll", .kind = Kind::Timer, .caption = "", .left = 0, .top = 0, .width = 0,
     .height = 0},
};
// clang-format on

// The pages lblUrlDev (0) to (4) open, under the maker's website.
const char *const kDevelopmentPages[] = {
    "components/xpcmdbutton/",
    "components/clsbase64/",
    "components/clssysinf/",
    "components/modfirewall/",
    "",
};

// Together with kScrollStep, the credits rise 25 twips every 80 ms, which is 312.5 twips a second.
constexpr int kScrollInterval = 80;  // milliseconds
constexpr int kScrollStep = 25;      // twips per tick

// The label word directly followed by the version block's legal notice, no blank between.
QString legalNotice() {
    // The same text fills both a credits line and lblCopyright, so the two always read alike.
    return QStringLiteral("Copyright") + QString::fromUtf8(KAVREL_LEGAL_COPYRIGHT);
}

QString creditsText() {
    // This rule of 32 underscores sits under each credits heading.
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
    // The lines are joined with CR LF into one string. Form_Load takes the label's height from the
    // sizeHint of this text, so adding lines here makes the scroll longer with no other change.
    return lines.join(QStringLiteral("\r\n"));
}

// The link's MouseMove handler: run on every move over it, not on leaving it.
template <typename Handler>
void onMouseMove(forms::LinkLabel *link, QObject *context, Handler handler) {
    QObject::connect(link, &forms::LinkLabel::hovered, context, [handler](bool inside) {
        // A report of leaving the link changes nothing. The colour goes back only when the pointer
        // reaches another control (through eventFilter) or the window (through mouseMoveEvent).
        if (inside) {
            handler();
        }
    });
}

// The palette is copied, changed and written back; a QLabel draws its text in the WindowText role.
void setForeColor(QLabel *label, ColorRef color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, toQColor(color));
    label->setPalette(palette);
}

// Plain text keeps characters such as "<" or "&" from being read as markup. adjustSize then fits
// the label to the text and keeps its top-left corner.
void setAutoSizedText(QLabel *label, const QString &text) {
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->adjustSize();
}

}  // namespace

// The body finds each control by its table name, so every name used here must match an entry in
// kControls exactly.
frmABOUT::frmABOUT(QWidget *owner) : OwnedWindow(owner, ProgramWindow::About, kWindow, kControls) {
    m_picScroll = forms::control<QWidget>(this, QStringLiteral("picScroll"));
    m_lblScroll = label("lblScroll");
    m_lblUrl = link(QStringLiteral("lblUrl"));
    m_lblEmail = link(QStringLiteral("lblEmail"));
    for (std::size_t i = 0; i < m_lblUrlDev.size(); ++i) {
        // This yields "lblUrlDev(0)" to "lblUrlDev(4)", the five table names, one per slot of
        // m_lblUrlDev.
        m_lblUrlDev[i] = link(QStringLiteral("lblUrlDev(%1)").arg(i));
    }
    m_timScroll = forms::control<QTimer>(this, QStringLiteral("timScroll"));

    // A link reports moves over it and clicks itself; every other control's moves and
    // the credits' presses are watched here.
    onMouseMove(m_lblUrl, this, [this] { lblUrl_MouseMove(); });
    onMouseMove(m_lblEmail, this, [this] { lblEmail_MouseMove(); });
    connect(m_lblUrl, &forms::LinkLabel::clicked, this, &frmABOUT::lblUrl_Click);
    connect(m_lblEmail, &forms::LinkLabel::clicked, this, &frmABOUT::lblEmail_Click);
    for (std::size_t i = 0; i < m_lblUrlDev.size(); ++i) {
        // Each lambda captures its own index, so a link reports its position in m_lblUrlDev and in
        // kDevelopmentPages.
        const int index = static_cast<int>(i);
        onMouseMove(m_lblUrlDev[i], this, [this, index] { lblUrlDev_MouseMove(index); });
        connect(m_lblUrlDev[i], &forms::LinkLabel::clicked, this,
                [this, index] { lblUrlDev_Click(index); });
    }
    // Tracking makes mouseMoveEvent arrive with no button held, which is how a move over bare
    // window resets the links.
    setMouseTracking(true);
    // findChildren searches recursively, so lblScroll inside picScroll is included; the timer is
    // not a widget and is skipped. Links are left out so the filter's reset on MouseMove cannot
    // undo the hover colour their own handler has just set.
    for (QWidget *control : findChildren<QWidget *>()) {
        if (qobject_cast<forms::LinkLabel *>(control) == nullptr) {
            control->setMouseTracking(true);
            control->installEventFilter(this);
        }
    }
    connect(m_timScroll, &QTimer::timeout, this, &frmABOUT::timScroll_Timer);
    forms::closeOnEscape(this);
    // This runs last, after timeout is connected, so the first tick after start() reaches
    // timScroll_Timer.
    Form_Load();
}

frmABOUT::~frmABOUT() = default;

QLabel *frmABOUT::label(const char *name) const {
    return forms::control<QLabel>(this, QString::fromLatin1(name));
}

forms::LinkLabel *frmABOUT::link(const QString &name) const {
    return forms::control<forms::LinkLabel>(this, name);
}

void frmABOUT::Form_Load() {
    m_timScroll->setInterval(kScrollInterval);

    const QString credits = creditsText();
    // The starting offset is the label's table top read back from pixels into twips; from here on
    // the position is kept in twips only.
    m_scrollTop = m_lblScroll->y() * forms::kTwipsPerPixel;
    m_lblScroll->setTextFormat(Qt::PlainText);
    m_lblScroll->setText(credits);
    // The label spans the whole panel width at x 0, so centred lines are centred in the panel. Its
    // height fits all the credit lines, which replaces the table's 525 by 195 size.
    m_lblScroll->setGeometry(0, forms::twipsToPixelsDown(m_scrollTop), m_picScroll->width(),
                             m_lblScroll->sizeHint().height());
    m_lblScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    setAutoSizedText(label("lblCopyright"), legalNotice());
    setAutoSizedText(m_lblUrl, product::website());
    setAutoSizedText(m_lblEmail, product::supportMail());
    m_timScroll->start();
}

void frmABOUT::timScroll_Timer() {
    // The test reduces to m_scrollTop > -height, meaning some of the label still lies below the
    // panel's top. For a 9000-twip label started at 720, step 389 reaches -9005; the next tick
    // finds -9005 not above -9000 and puts the label just under the panel's bottom edge to rise
    // again.
    const int height = m_lblScroll->height() * forms::kTwipsPerPixel;
    if (m_scrollTop > height - 2 * height) {
        m_scrollTop -= kScrollStep;
    } else {
        m_scrollTop = m_picScroll->height() * forms::kTwipsPerPixel;
    }
    m_lblScroll->move(0, forms::twipsToPixelsDown(m_scrollTop));
}

// All seven links go to the normal colour; this is the reset for moves that land on no link.
void frmABOUT::ResetLinkColors() {
    setForeColor(m_lblUrl, kLinkNormal);
    setForeColor(m_lblEmail, kLinkNormal);
    for (QLabel *link : m_lblUrlDev) {
        setForeColor(link, kLinkNormal);
    }
}

// Only the e-mail link is put back here. A development link left black stays black until the
// pointer crosses a non-link control.
void frmABOUT::lblUrl_MouseMove() {
    setForeColor(m_lblUrl, kLinkHovered);
    setForeColor(m_lblEmail, kLinkNormal);
}

void frmABOUT::lblEmail_MouseMove() {
    setForeColor(m_lblEmail, kLinkHovered);
    setForeColor(m_lblUrl, kLinkNormal);
}

// Exactly one development link turns black; the website and e-mail links are not touched.
void frmABOUT::lblUrlDev_MouseMove(int index) {
    for (std::size_t i = 0; i < m_lblUrlDev.size(); ++i) {
        setForeColor(m_lblUrlDev[i], static_cast<int>(i) == index ? kLinkHovered : kLinkNormal);
    }
}

void frmABOUT::lblUrl_Click() {
    // This opens the text the link shows, which Form_Load set to product::website().
    ShellOpen(m_lblUrl->text(), kShowMaximized);
}

void frmABOUT::lblEmail_Click() {
    // Handed over as written; the platform's opener encodes what its transport needs.
    ShellOpen(QStringLiteral("mailto:") + product::makerName() + u'<' + m_lblEmail->text() +
                  QStringLiteral(">?Subject=*** Your subject here *** (Generated by Kavrel)."),
              kShowNormal);
}

void frmABOUT::lblUrlDev_Click(int index) {
    // Index 4 has an empty page, so it opens the website's root. The index only ever comes from
    // the five connected links, 0 to 4.
    ShellOpen(product::website() + QString::fromLatin1(kDevelopmentPages[index]), kShowMaximized);
}

// Moves over any control but a link put the links back to normal; a press on the credits
// stops them until it is released. The controls' mouse events end here.
bool frmABOUT::eventFilter(QObject *watched, QEvent *event) {
    // Both the panel and the label inside it count as the credits, so a press anywhere on the
    // moving text pauses it.
    const bool isCredits = watched == m_picScroll || watched == m_lblScroll;
    switch (event->type()) {
        case QEvent::MouseMove:
            ResetLinkColors();
            // Returning true ends the move here, so the watched control never handles it itself.
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (isCredits) {
                m_timScroll->stop();
            }
            // Presses on other controls return false and go on to those controls. A double click
            // also stops the scroll, and the release that follows it starts the scroll again.
            return isCredits;
        case QEvent::MouseButtonRelease:
            if (isCredits) {
                m_timScroll->start();
            }
            return isCredits;
        default:
            return false;
    }
}

void frmABOUT::mouseMoveEvent(QMouseEvent *event) {
    ResetLinkColors();
    // The move is accepted so it does not travel on to a parent.
    event->accept();
}

void frmABOUT::Form_QueryUnload(bool & /*cancel*/) {
    // The timer stops before the window goes, so no tick can move the label during teardown.
    // cancel is left untouched, so closing always goes ahead.
    m_timScroll->stop();
}
