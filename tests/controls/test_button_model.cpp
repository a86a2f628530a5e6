// XPCmdButton's model: properties, stored settings, palette and access key.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "AccessKey.h"
#include "ButtonHost.h"
#include "ButtonPalette.h"
#include "PropertyBag.h"
#include "XPCmdButton.h"

using namespace kavrel;

namespace {

// A default-constructed button, before any property bag is read. Its two colours are compared with
// the system palette rather than with fixed numbers, so the test holds under any desktop theme.
TEST(ButtonModel, NewInstanceDefaults) {
    XPCmdButton button;
    EXPECT_EQ(button.buttonType(), 2);
    EXPECT_EQ(button.colorScheme(), 1);
    EXPECT_FALSE(button.hover());
    EXPECT_FALSE(button.hoverResize());
    EXPECT_FALSE(button.hoverFontBold());
    EXPECT_TRUE(button.showFocusRect());
    EXPECT_TRUE(button.isButtonEnabled());
    EXPECT_TRUE(button.caption().isEmpty());
    const ButtonPalette system = systemButtonPalette();
    EXPECT_EQ(button.backColor(), system.face);
    EXPECT_EQ(button.foreColor(), system.text);
    EXPECT_EQ(button.colors().face, system.face);
    EXPECT_EQ(button.lastButton(), 1);
    // hWnd() hands back the button widget itself.
    EXPECT_EQ(button.hWnd(), &button);
}

// setProperty finds each property by its name and returns true for every known, writable name
// here. The reads afterwards show the value stored under that same name.
TEST(ButtonModel, PropertiesAreReachableByTheirNames) {
    XPCmdButton button;
    EXPECT_TRUE(button.setProperty("ButtonType", 7));
    EXPECT_TRUE(button.setProperty("Caption", "&Encode"));
    EXPECT_TRUE(button.setProperty("Hover", true));
    EXPECT_TRUE(button.setProperty("HoverResize", true));
    EXPECT_TRUE(button.setProperty("HoverFontBold", true));
    EXPECT_TRUE(button.setProperty("Enabled", false));
    EXPECT_TRUE(button.setProperty("ColorScheme", 2));
    EXPECT_TRUE(button.setProperty("ShowFocusRect", false));
    // Colours travel as plain unsigned numbers. The ShadeColor test below shows that red is the
    // low byte and blue the third byte.
    EXPECT_TRUE(button.setProperty("BackColor", 0x0085CAFFu));
    EXPECT_TRUE(button.setProperty("ForeColor", 0x00424242u));
    EXPECT_EQ(button.property("ButtonType").toInt(), 7);
    EXPECT_EQ(button.property("Caption").toString(), "&Encode");
    EXPECT_FALSE(button.property("Enabled").toBool());
    EXPECT_FALSE(button.isEnabled()) << "the widget itself follows Enabled";
    EXPECT_EQ(button.property("BackColor").toUInt(), 0x0085CAFFu);
    EXPECT_EQ(button.property("hWnd").value<QWidget *>(), &button);
    // hWnd can only be read, so writing it is refused and setProperty returns false.
    EXPECT_FALSE(button.setProperty("hWnd", QVariant())) << "read only";
}

// Reading hover() has a side effect. While Hover is off, the read clears HoverFontBold and
// HoverResize, so the order of the set and read calls matters.
TEST(ButtonModel, ReadingHoverSwitchesTheHoverEffectsOffWhileHoverIsOff) {
    XPCmdButton button;
    button.setHoverFontBold(true);
    button.setHoverResize(true);
    EXPECT_TRUE(button.hoverFontBold());
    // This read of hover() is what clears the two flags checked next.
    EXPECT_FALSE(button.hover());
    EXPECT_FALSE(button.hoverFontBold());
    EXPECT_FALSE(button.hoverResize());
    // With Hover on, effect flags set afterwards survive the read of hover().
    button.setHover(true);
    button.setHoverFontBold(true);
    EXPECT_TRUE(button.hover());
    EXPECT_TRUE(button.hoverFontBold());
}

// Each setter emits PropertyChanged with its stored key as the first argument. This happens even
// when the value does not change, as with setButtonEnabled(true), the font given back as it was,
// and setShowFocusRect(true).
TEST(ButtonModel, SettersNameTheChangedKey) {
    XPCmdButton button;
    QSignalSpy changed(&button, &XPCmdButton::PropertyChanged);
    button.setButtonType(3);
    button.setCaption("x");
    button.setHover(true);
    button.setHoverResize(true);
    button.setHoverFontBold(true);
    button.setButtonEnabled(true);
    button.setButtonFont(button.buttonFont());
    button.setColorScheme(2);
    button.setShowFocusRect(true);
    button.setBackColor(1);
    button.setForeColor(2);
    QStringList keys;
    // Only the first argument of each emission is collected, in emission order.
    for (const QList<QVariant> &args : changed) {
        keys << args.at(0).toString();
    }
    // The keys are the short names used in the property bag, one per setter, in call order.
    EXPECT_EQ(keys, QStringList({"BTYPE", "TX", "HOV", "HOVRES", "PRELIT", "ENAB", "FONT",
                                 "COLTYPE", "FOCUSR", "BCOL", "FCOL"}));
}

TEST(PropertyBag, WritesElevenKeysInOrderAndReadsThemBack) {
    XPCmdButton source;
    // applyProgramLook gives the source the look that the copy is checked for below: type 7,
    // scheme 2, the two colours, Hover with bold, and no focus rectangle.
    test::applyProgramLook(source);
    source.setCaption("E&xit");
    source.setButtonEnabled(false);
    PropertyBag bag;
    // WriteProperties writes the keys in the same order as the setters emit them.
    source.WriteProperties(bag);
    EXPECT_EQ(bag.keys(), QStringList({"BTYPE", "TX", "HOV", "HOVRES", "PRELIT", "ENAB", "FONT",
                                       "COLTYPE", "FOCUSR", "BCOL", "FCOL"}));
    EXPECT_EQ(bag.read("HOV", 0).toInt(), -1) << "flags are -1 for True";
    // ENAB is written as 0 because the source was disabled.
    EXPECT_EQ(bag.read("ENAB", 1).toInt(), 0);

    XPCmdButton copy;
    // ReadProperties restores every key and then derives the palette and the access key, as the
    // last two checks show.
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.buttonType(), 7);
    EXPECT_EQ(copy.caption(), "E&xit");
    EXPECT_TRUE(copy.hover());
    EXPECT_FALSE(copy.hoverResize());
    EXPECT_TRUE(copy.hoverFontBold());
    EXPECT_FALSE(copy.isButtonEnabled());
    // The widget's own enabled state follows the loaded flag, not only the stored value.
    EXPECT_FALSE(copy.isEnabled());
    EXPECT_EQ(copy.buttonFont().family(), source.buttonFont().family());
    EXPECT_EQ(copy.colorScheme(), 2);
    EXPECT_FALSE(copy.showFocusRect());
    EXPECT_EQ(copy.backColor(), 0x0085CAFFu);
    EXPECT_EQ(copy.foreColor(), 0x00424242u);
    EXPECT_EQ(copy.colors().shadow, 0x00458ABFu) << "palette computed at load";
    EXPECT_EQ(copy.accessKey(), u'x') << "access key computed at load";
}

TEST(PropertyBag, MissingKeysLoadTheirDefaults) {
    XPCmdButton button;
    // An empty bag, so every key falls back to its load default.
    button.ReadProperties(PropertyBag());
    EXPECT_EQ(button.buttonType(), 2);
    EXPECT_TRUE(button.caption().isEmpty());
    EXPECT_TRUE(button.hover()) << "a missing HOV loads True, unlike a new instance";
    EXPECT_FALSE(button.hoverResize());
    EXPECT_FALSE(button.hoverFontBold());
    EXPECT_TRUE(button.isButtonEnabled());
    EXPECT_EQ(button.colorScheme(), 1);
    EXPECT_TRUE(button.showFocusRect());
    EXPECT_EQ(button.backColor(), systemButtonPalette().face);
    EXPECT_EQ(button.foreColor(), systemButtonPalette().text);
}

// Scheme 2 keeps the face and text colours as given and derives the four edge colours from the
// face. These are the values the program's own buttons get.
TEST(Palette, TheProgramsButtonsColours) {
    const ButtonPalette p = ComputeSchemeColors(2, 0x0085CAFF, 0x00424242, systemButtonPalette());
    EXPECT_EQ(p.face, 0x0085CAFFu);
    EXPECT_EQ(p.text, 0x00424242u);
    EXPECT_EQ(p.shadow, 0x00458ABFu);
    EXPECT_EQ(p.light, 0x00A4E9FFu);
    EXPECT_EQ(p.highlight, 0x00B4F9FFu);
    EXPECT_EQ(p.darkShadow, 0x00000A3Fu);
}

TEST(Palette, SchemeThreeIsGreyAndOtherValuesAreTheSystem) {
    // Six distinct small numbers make plain which field a result came from. By the checks below,
    // face is the first field and text the last.
    const ButtonPalette system{1, 2, 3, 4, 5, 6};
    const ButtonPalette grey = ComputeSchemeColors(3, 0x0085CAFF, 0x00424242, system);
    EXPECT_EQ(grey.face, 0x00C0C0C0u);
    EXPECT_EQ(grey.light, 0x00DFDFDFu);
    EXPECT_EQ(grey.highlight, 0x00FFFFFFu);
    EXPECT_EQ(grey.shadow, 0x00808080u);
    EXPECT_EQ(grey.darkShadow, 0u);
    EXPECT_EQ(grey.text, 0u);
    // Each scheme other than 2 and 3 that is tried here, including 0, 1, 4 and a negative value,
    // hands back the system palette unchanged.
    for (int scheme : {0, 1, 4, -1}) {
        const ButtonPalette p = ComputeSchemeColors(scheme, 0x0085CAFF, 0x00424242, system);
        EXPECT_EQ(p.face, 1u) << scheme;
        EXPECT_EQ(p.text, 6u) << scheme;
    }
}

// ShadeColor adds the delta to each channel and clamps the result to 0..255. For example, 128 +
// 200 gives 255 and 128 - 200 gives 0. With the proportional flag, blue moves by delta × value /
// 192: 200 + 48 × 200 / 192 = 250, while red and green get 200 + 48 = 248.
TEST(Palette, ShadeColorClampsAndShadesBlueProportionally) {
    EXPECT_EQ(ShadeColor(0x00808080, 200), 0x00FFFFFFu);
    EXPECT_EQ(ShadeColor(0x00808080, -200), 0u);
    EXPECT_EQ(ShadeColor(0x00640000, -5, true), 0x00620000u) << "100 + (-500 div 192) = 98";
    // Without the proportional flag, blue takes the plain delta: 100 - 5 = 95.
    EXPECT_EQ(ShadeColor(0x00640000, -5), 0x005F0000u);
    // Proportional blue leaves red and green to the plain delta.
    EXPECT_EQ(ShadeColor(0x00C8C8C8, 48, true), rgbRef(248, 248, 250));
    // A top bit set is shifted like any value, not taken as a system colour.
    EXPECT_EQ(ShadeColor(0x80000005, 0), rgbRef(5, 0, 0));
}

// The access key is the character after a single ampersand, lowercased. A doubled ampersand is a
// literal and is stepped over, so "&&&x" gives x but "&&&&x" and "&&x" give none. A trailing
// ampersand, no ampersand at all, or an empty caption gives no key.
TEST(AccessKey, TakenFromTheCaption) {
    struct Row {
        const char *caption;
        char16_t key;
    };
    for (const Row &row :
         {Row{"&Open", u'o'}, Row{"x&Y", u'y'}, Row{"A&&B&c", u'c'}, Row{"&&&x", u'x'},
          Row{"&&&&x", 0}, Row{"Save && Exit", 0}, Row{"Ab&", 0}, Row{"&", 0}, Row{"", 0},
          Row{"Encode", 0}, Row{"&&x", 0}}) {
        // QChar(0) stands for no access key.
        EXPECT_EQ(accessKeyOf(QString::fromUtf8(row.caption)), QChar(row.key)) << row.caption;
    }
    XPCmdButton button;
    // setCaption recomputes the access key at once.
    button.setCaption("&Decode");
    EXPECT_EQ(button.accessKey(), u'd');
}

// withoutMnemonics gives the caption as drawn. Single ampersands are removed, a doubled one
// becomes one literal ampersand, and a trailing one is dropped.
TEST(AccessKey, ShownCaptionDropsSingleAmpersands) {
    EXPECT_EQ(withoutMnemonics("&Open"), "Open");
    EXPECT_EQ(withoutMnemonics("Save && Exit"), "Save & Exit");
    EXPECT_EQ(withoutMnemonics("A&&B&c"), "A&Bc");
    EXPECT_EQ(withoutMnemonics("Ab&"), "Ab");
}

}  // namespace
