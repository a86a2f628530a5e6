// A query source that answers from canned rows and logs every call, in order.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "SysInfoSource.h"

namespace kavrel::sysinfo::test {

class FakeSysInfoSource final : public SysInfoSource {
public:
    bool connectResult = true;
    // Answers by query text; a query without an entry fails.
    std::map<std::string, QueryRows, std::less<>> answers;
    // "connect", the text of each query, "disconnect".
    std::vector<std::string> log;

    bool connect() override {
        log.emplace_back("connect");
        return connectResult;
    }
    std::optional<QueryRows> query(std::string_view wql) override {
        log.emplace_back(wql);
        const auto found = answers.find(wql);
        return found == answers.end() ? std::nullopt : std::optional<QueryRows>(found->second);
    }
    void disconnect() override { log.emplace_back("disconnect"); }
};

// Answers the four queries with one item each.
inline void answerAll(FakeSysInfoSource &source, std::string caption, std::string csdVersion,
                      std::string cpu, std::string bytes, std::string gpu) {
    source.answers[std::string(kOsQuery)] = {
        {{"Caption", std::move(caption)}, {"CSDVersion", std::move(csdVersion)}}};
    source.answers[std::string(kProcessorQuery)] = {{{"Name", std::move(cpu)}}};
    source.answers[std::string(kMemoryQuery)] = {{{"TotalPhysicalMemory", std::move(bytes)}}};
    source.answers[std::string(kVideoQuery)] = {{{"Name", std::move(gpu)}}};
}

}  // namespace kavrel::sysinfo::test
