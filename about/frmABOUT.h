// frmABOUT: the About window. The credits rise through a picture panel without end
// (timScroll moves lblScroll inside picScroll); the maker's website and mail and the
// components the program is built from are link labels that open through ShellOpen.
#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QTimer;

class frmABOUT : public QDialog {
    Q_OBJECT

public:
    // Builds the window from its table, centred on its owner, modal; the credits start
    // moving at once.
    explicit frmABOUT(QWidget *owner);
    ~frmABOUT() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Form_QueryUnload();
    void timScroll_Timer();
    void ResetLinkColors();
    void lblUrl_MouseMove();
    void lblEmail_MouseMove();
    void lblUrlDev_MouseMove(int index);
    void lblUrl_Click();
    void lblEmail_Click();
    void lblUrlDev_Click(int index);
    void linkMouseMove(QObject *link);
    void linkClick(QObject *link);
    QLabel *label(const char *name) const;

    QWidget *m_picScroll = nullptr;
    QLabel *m_lblScroll = nullptr;
    QLabel *m_lblUrl = nullptr;
    QLabel *m_lblEmail = nullptr;
    std::array<QLabel *, 5> m_lblUrlDev{};
    QTimer *m_timScroll = nullptr;
    // The credits' top inside the panel in twips: whole twips, so that 25-twip steps add
    // up exactly however they round to pixels.
    int m_scrollTop = 0;
    // The link a left press began on; a double click's second press begins none.
    QObject *m_pressedLink = nullptr;
};
