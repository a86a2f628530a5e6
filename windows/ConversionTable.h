// The one layout the Encode and Decode windows share, and what sets the two apart: the
// names of their controls, a few colours and the words of their status line.
#pragma once

#include <array>
#include <cstddef>

#include "ProgramWindows.h"
#include "forms/FormDefinition.h"

namespace kavrel {

struct ConversionDef {
    forms::WindowDef window;
    ProgramWindow slot;
    std::array<const char *, 3> options;  // the option array, e.g. "optEncode(0)" to (2)
    const char *fileBox;
    const char *urlBox;
    const char *textBox;
    const char *convertButton;
    const char *convertCaption;
    ColorRef firstOptionInk;  // the File option's text
    ColorRef fileInk;         // the File box's text
    ColorRef boxInk;          // the Url and Text boxes' text
    const char *fileSuccess;  // followed by the output file's name
    const char *fileFailure;
    const char *urlSuccess;
    const char *urlFailure;
    const char *textSuccess;
    const char *textFailure;
    const char *fileBusy;  // followed by the progress while a file converts
    // Said instead of success when the conversion let something through that its note
    // names (characters read as zero bits); none where nothing can be let through.
    const char *fileProblem = nullptr;  // followed by the output file's name
    const char *urlProblem = nullptr;
    const char *textProblem = nullptr;
};

inline constexpr std::size_t kConversionControls = 17;

// The window's controls, laid out as both windows lay them out, named after the definition.
std::array<forms::ControlDef, kConversionControls> conversionControls(const ConversionDef &def);

}  // namespace kavrel
