#include "clsSYSINF.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <mutex>
#include <thread>
#include <utility>

#include "Bitness.h"
#include "PlatformSource.h"
#include "SysInfoGatherer.h"

// What the gathering thread and the window share. The thread owns the source while it
// runs; `receiver` is set by WhenGathered and cleared when clsSYSINF goes, so no news is
// posted to it after.
struct clsSYSINF::Background {
    std::mutex mutex;
    QObject *receiver = nullptr;
    bool done = false;
    kavrel::sysinfo::SysInfoFields fields;
};

clsSYSINF::clsSYSINF(std::unique_ptr<kavrel::sysinfo::SysInfoSource> source)
    : m_source(source ? std::move(source) : kavrel::sysinfo::makePlatformSource()) {}

clsSYSINF::~clsSYSINF() {
    if (m_background) {
        const std::lock_guard<std::mutex> lock(m_background->mutex);
        m_background->receiver = nullptr;
    }
}

void clsSYSINF::StartGathering() {
    if (m_background) {
        return;
    }
    // Nobody is told of the end until WhenGathered says who: the gathering may start
    // before the application object, and with it the event loop, exists.
    m_background = std::make_shared<Background>();
    // The thread is not waited for: a program that ends while WMI still answers ends
    // without it, and the shared state keeps what it uses alive. `owner` is used only in
    // the call posted to the receiver, which runs on the window thread while the
    // receiver, a member of the owner, is alive (a posted call dies with its receiver).
    std::thread([state = m_background, source = std::move(m_source), owner = this] {
        kavrel::sysinfo::SysInfoFields fields;
        kavrel::sysinfo::gatherSysInfo(*source, Is64BitSystem(), fields, [] {});
        const std::lock_guard<std::mutex> lock(state->mutex);
        state->fields = std::move(fields);
        state->done = true;
        if (state->receiver != nullptr) {
            QMetaObject::invokeMethod(
                state->receiver, [owner] { owner->takeGathered(); }, Qt::QueuedConnection);
        }
    }).detach();
}

void clsSYSINF::WhenGathered(std::function<void()> filled) {
    m_filled = std::move(filled);
    if (!m_background) {
        return;
    }
    const std::lock_guard<std::mutex> lock(m_background->mutex);
    if (m_background->done) {
        QMetaObject::invokeMethod(
            &m_receiver, [this] { takeGathered(); }, Qt::QueuedConnection);
    } else {
        m_background->receiver = &m_receiver;
    }
}

void clsSYSINF::takeGathered() {
    kavrel::sysinfo::SysInfoFields fields;
    {
        const std::lock_guard<std::mutex> lock(m_background->mutex);
        if (!m_background->done) {
            return;
        }
        fields = m_background->fields;
    }
    setFields(fields);
    if (m_filled) {
        std::exchange(m_filled, {})();
    }
}

void clsSYSINF::GatherSysInfo() {
    // Starting from the current values keeps what a failed query does not answer.
    kavrel::sysinfo::SysInfoFields fields{cOsName.toStdString(), cOsSpName.toStdString(),
                                          cOsType.toStdString(), cOsCpu.toStdString(),
                                          cOsGpu.toStdString(),  cOsMem.toStdString()};
    kavrel::sysinfo::gatherSysInfo(*m_source, Is64BitSystem(), fields,
                                   [] { QCoreApplication::processEvents(); });
    setFields(fields);
}

void clsSYSINF::setFields(const kavrel::sysinfo::SysInfoFields &fields) {
    cOsName = QString::fromStdString(fields.osName);
    cOsSpName = QString::fromStdString(fields.osSpName);
    cOsType = QString::fromStdString(fields.osType);
    cOsCpu = QString::fromStdString(fields.osCpu);
    cOsGpu = QString::fromStdString(fields.osGpu);
    cOsMem = QString::fromStdString(fields.osMem);
}

bool clsSYSINF::Is64BitSystem() {
    return kavrel::sysinfo::is64BitSystem();
}
