#include "QuickEnd.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>

namespace kavrel {
namespace {

std::array<void (*)(), 4> handlers{};
std::atomic<std::size_t> handlerCount{0};

}  // namespace

void atQuickEnd(void (*handler)()) {
    const std::size_t slot = handlerCount.fetch_add(1);
    if (slot < handlers.size()) {
        handlers[slot] = handler;
    } else {
        std::abort();  // more than the program ever registers: a programming error
    }
}

void quickEnd(int code) {
    for (std::size_t i = handlerCount.load(); i-- > 0;) {
        handlers[i]();
    }
    std::_Exit(code);
}

}  // namespace kavrel
