// The eleven keys XPCmdButton stores its settings under in a window definition's property
// bag. Stored definitions rely on these exact spellings.
#pragma once

#include <QLatin1StringView>

namespace kavrel::buttonkeys {

inline constexpr QLatin1StringView kButtonType{"BTYPE"};
inline constexpr QLatin1StringView kCaption{"TX"};
inline constexpr QLatin1StringView kHover{"HOV"};
inline constexpr QLatin1StringView kHoverResize{"HOVRES"};
inline constexpr QLatin1StringView kHoverFontBold{"PRELIT"};
inline constexpr QLatin1StringView kEnabled{"ENAB"};
inline constexpr QLatin1StringView kFont{"FONT"};
inline constexpr QLatin1StringView kColorScheme{"COLTYPE"};
inline constexpr QLatin1StringView kShowFocusRect{"FOCUSR"};
inline constexpr QLatin1StringView kBackColor{"BCOL"};
inline constexpr QLatin1StringView kForeColor{"FCOL"};

}  // namespace kavrel::buttonkeys
