#include "clsSYSINF.h"

#include <QCoreApplication>
#include <utility>

#include "Bitness.h"
#include "PlatformSource.h"
#include "SysInfoGatherer.h"

clsSYSINF::clsSYSINF(std::unique_ptr<kavrel::sysinfo::SysInfoSource> source)
    : m_source(source ? std::move(source) : kavrel::sysinfo::makePlatformSource()) {}

void clsSYSINF::GatherSysInfo() {
    // Starting from the current values keeps what a failed query does not answer.
    kavrel::sysinfo::SysInfoFields fields{cOsName.toStdString(), cOsSpName.toStdString(),
                                          cOsType.toStdString(), cOsCpu.toStdString(),
                                          cOsGpu.toStdString(),  cOsMem.toStdString()};
    kavrel::sysinfo::gatherSysInfo(*m_source, Is64BitSystem(), fields,
                                   [] { QCoreApplication::processEvents(); });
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
