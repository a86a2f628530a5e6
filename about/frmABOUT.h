// frmABOUT: the About window. The credits rise through a picture panel without end
// (timScroll moves lblScroll inside picScroll); the maker's website and mail and the
// components the program is built from are link labels that open through ShellOpen.
#pragma once

#include <array>

#include "forms/OwnedWindow.h"

class QLabel;
class QTimer;

namespace kavrel::forms {
class LinkLabel;
}

class frmABOUT : public kavrel::forms::OwnedWindow {
    Q_OBJECT

public:
    // Builds the window from its table, centred on its owner, modal; the credits start
    // moving at once.
    explicit frmABOUT(QWidget *owner);
    ~frmABOUT() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void Form_QueryUnload(bool &cancel) override;

private:
    void Form_Load();
    void timScroll_Timer();
    void ResetLinkColors();
    void lblUrl_MouseMove();
    void lblEmail_MouseMove();
    void lblUrlDev_MouseMove(int index);
    void lblUrl_Click();
    void lblEmail_Click();
    void lblUrlDev_Click(int index);
    QLabel *label(const char *name) const;
    kavrel::forms::LinkLabel *link(const QString &name) const;

    QWidget *m_picScroll = nullptr;
    QLabel *m_lblScroll = nullptr;
    kavrel::forms::LinkLabel *m_lblUrl = nullptr;
    kavrel::forms::LinkLabel *m_lblEmail = nullptr;
    std::array<kavrel::forms::LinkLabel *, 5> m_lblUrlDev{};
    QTimer *m_timScroll = nullptr;
    // The credits' top inside the panel in twips: whole twips, so that 25-twip steps add
    // up exactly however they round to pixels.
    int m_scrollTop = 0;
};
