// frmMAIN: the program's home window. It shows the machine description and six buttons;
// every other window opens from here, modally. Closing it closes them all and ends the
// program.
#pragma once

#include <QWidget>
#include <memory>

#include "clsSYSINF.h"
class XPCmdButton;

namespace kavrel {

// The six fields of the machine description, joined as the information label shows them:
// system, service pack and bitness; processor; graphics adapter; memory.
QString machineDescription(const QString &osName, const QString &spName, const QString &osType,
                           const QString &cpu, const QString &gpu, const QString &memory);

}  // namespace kavrel

class frmMAIN : public QWidget {
    Q_OBJECT

public:
    // Builds the window and fills in the machine description from the given gatherer
    // (the platform's own when none is given): before it is first shown, or, where the
    // gatherer was started in the background, as soon as it has gathered.
    explicit frmMAIN(std::unique_ptr<clsSYSINF> sysInfo = nullptr);
    ~frmMAIN() override;

    XPCmdButton *button(const char *name) const;

    // Ends the program as Exit does: every window closes, then the process ends. Also
    // what the end of the user's session does.
    void Form_Unload();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void showDescription();
    void cmdEncode_Click();
    void cmdDecode_Click();
    void cmdHelp_Click();
    void cmdAbout_Click();
    void cmdUpdate_Click();

    std::unique_ptr<clsSYSINF> m_sysInfo;
    bool m_unloading = false;
};
