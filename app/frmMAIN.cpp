#include "frmMAIN.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include "ProductInfo.h"
#include "ProgramWindows.h"
#include "ShellHelpers.h"
#include "WindowPlacement.h"
#include "XPCmdButton.h"
#include "clsSYSINF.h"
#include "forms/Controls.h"
#include "forms/FormDefinition.h"
#include "forms/KeyPreview.h"
#include "frmABOUT.h"
#include "frmDECODE.h"
#include "frmDEFINITION.h"
#include "frmENCODE.h"

using namespace kavrel;
using forms::ControlDef;
using forms::Kind;

namespace {

const forms::WindowDef kWindow{
    .name = "frmMAIN", .caption = "Kavrel", .backgroundPicture = ":/pictures/main.jpg"};

// A layout table reads best with each control on its own lines, as written.
// clang-format off
const ControlDef kControls[] = {
    {.name = "lblInfo", .kind = Kind::Label, .caption = "%", .left = 135, .top = 630,
     .width = 165, .height = 195, .foreColor = 0x00424242, .autoSize = true},
    {.name = "cmdEncode", .kind = Kind::CommandButton, .caption = "Encode (Normal to Base64)",
     .left = 1935, .top = 1935, .width = 2790, .height = 450},
    {.name = "cmdDecode", .kind = Kind::CommandButton, .caption = "Decode (Base64 to Normal)",
     .left = 4905, .top = 1935, .width = 2790, .height = 450},
    {.name = "cmdHelp", .kind = Kind::CommandButton, .caption = "Base64 Definition",
     .left = 1935, .top = 2565, .width = 2790, .height = 450},
    {.name = "cmdAbout", .kind = Kind::CommandButton, .caption = "About", .left = 4905,
     .top = 2565, .width = 2790, .height = 450},
    {.name = "cmdUpdate", .kind = Kind::CommandButton, .caption = "Check for Updates",
     .left = 1935, .top = 3195, .width = 2790, .height = 450},
    {.name = "cmdExit", .kind = Kind::CommandButton, .caption = "Exit", .left = 4905,
     .top = 3195, .width = 2790, .height = 450},
};
// clang-format on

// The description's lines end before the "64" disc of the window's picture, which starts
// 400 px from the left: a longer line (an adapter's full name) is cut short.
constexpr int kDescriptionRight = 396;

QString elidedLines(const QString &text, const QFont &font, int width) {
    const QFontMetrics metrics(font);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    for (QString &line : lines) {
        line = metrics.elidedText(line, Qt::ElideRight, width);
    }
    return lines.join(QStringLiteral("\r\n"));
}

}  // namespace

QString kavrel::machineDescription(const QString &osName, const QString &spName,
                                   const QString &osType, const QString &cpu, const QString &gpu,
                                   const QString &memory) {
    const QString crlf = QStringLiteral("\r\n");
    return osName + u' ' + spName + u' ' + osType + crlf + cpu + crlf + gpu + crlf + memory +
           QStringLiteral(" MB RAM");
}

frmMAIN::frmMAIN(std::unique_ptr<clsSYSINF> sysInfo)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_sysInfo(std::move(sysInfo)) {
    forms::applyWindowDef(this, kWindow);
    forms::buildControls(this, kControls);
    new forms::KeyPreview(this, [this](QKeyEvent *key) {
        if (key->key() == Qt::Key_Escape) {
            Form_Unload();
            return true;
        }
        return false;
    });
    connect(button("cmdEncode"), &XPCmdButton::Click, this, &frmMAIN::cmdEncode_Click);
    connect(button("cmdDecode"), &XPCmdButton::Click, this, &frmMAIN::cmdDecode_Click);
    connect(button("cmdHelp"), &XPCmdButton::Click, this, &frmMAIN::cmdHelp_Click);
    connect(button("cmdAbout"), &XPCmdButton::Click, this, &frmMAIN::cmdAbout_Click);
    connect(button("cmdUpdate"), &XPCmdButton::Click, this, &frmMAIN::cmdUpdate_Click);
    connect(button("cmdExit"), &XPCmdButton::Click, this, &frmMAIN::Form_Unload);
    Form_Load();
}

frmMAIN::~frmMAIN() = default;

XPCmdButton *frmMAIN::button(const char *name) const {
    return forms::control<XPCmdButton>(this, QString::fromLatin1(name));
}

void frmMAIN::Form_Load() {
    SetIcon(this, QStringLiteral("AAA"), true);
    if (!m_sysInfo) {
        m_sysInfo = std::make_unique<clsSYSINF>();
    }
    // Gathered in the background (as the program starts it), the description fills in
    // when it is there: the window does not wait for WMI.
    if (m_sysInfo->IsGatheringStarted()) {
        // Blank until then, not the definition's placeholder.
        forms::control<QLabel>(this, QStringLiteral("lblInfo"))->clear();
        m_sysInfo->WhenGathered([this] { showDescription(); });
    } else {
        m_sysInfo->GatherSysInfo();
        showDescription();
    }
    // Centred by its frame on the screen it first appears on.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        centreFrameIn(this, screen->availableGeometry());
    }
}

void frmMAIN::showDescription() {
    auto *info = forms::control<QLabel>(this, QStringLiteral("lblInfo"));
    info->setText(
        elidedLines(machineDescription(m_sysInfo->cOsName, m_sysInfo->cOsSpName, m_sysInfo->cOsType,
                                       m_sysInfo->cOsCpu, m_sysInfo->cOsGpu, m_sysInfo->cOsMem),
                    info->font(), kDescriptionRight - info->x()));
    info->adjustSize();
}

// Each opening builds the window afresh; it is gone when exec() returns.
void frmMAIN::cmdEncode_Click() {
    frmENCODE encode(this);
    encode.exec();
}

void frmMAIN::cmdDecode_Click() {
    frmDECODE decode(this);
    decode.exec();
}

void frmMAIN::cmdHelp_Click() {
    frmDEFINITION definition(this);
    definition.exec();
}

void frmMAIN::cmdAbout_Click() {
    frmABOUT about(this);
    about.exec();
}

void frmMAIN::cmdUpdate_Click() {
    ShellOpen(product::productPage(), kShowMaximized);
}

void frmMAIN::closeEvent(QCloseEvent *event) {
    if (forms::isWindowManagerAltF4(event)) {
        event->ignore();
        return;
    }
    // The close box and the system menu's Close end the program like Exit does.
    event->accept();
    Form_Unload();
}

void frmMAIN::Form_Unload() {
    if (m_unloading) {
        return;
    }
    m_unloading = true;
    unloadProgramWindows();
    m_sysInfo.reset();
    endProcess();
}
