// What each build of the widget library exports. The program links neither
// build: each is opened on its own (RTLD_LOCAL), so neither one's symbols stand
// in for the other's, as they would for a program that links one build and
// opens the other (the sanitizers report that as a definition given twice).
#include <gtest/gtest.h>

#include <dlfcn.h>

TEST(WidgetLibraryBuilds, EachExportsItsOwnInterface)
{
    struct Symbol {
        const char* name;
        bool inNewer;
        bool inOlder;
    };
    const Symbol symbols[] = {
        {"findVequaWdt", true, false},
        {"drawShadow", true, false},
        {"drawVQDialogShadow", true, false},
        {"_ZN18OnlyOneApplication11setInstanceEPS_", true, false},
        {"_ZN18OnlyOneApplication8instanceEv", true, false},
        {"_ZN11OMessageBox12promptMsgBoxERK7QStringS2_P7QWidget", true, false},
        {"_ZN11OMessageBoxC1EP7QWidget", true, false},
        {"_ZN9ItemValue10clearRulesEv", true, false},
        {"_ZN14KXDateTimeEdit15setCurrentLaterEv", true, false},
        {"_ZNK17MilestoneTableFrm10isEditableEv", true, false},
        {"_ZNK17fileTypeIconTable4iconERK7QString", true, false},
        {"_ZN16RecommendListFrm7addItemERK7QStringS2_RKiRK8QVariant", true, false},
        {"_ZN16RecommendListFrm7addItemERK7QStringRKiRK8QVariant", false, true},
        {"_ZN18MoveResizeActivityC1EP7QWidgetb", true, false},
        {"_ZN18MoveResizeActivityC1EP7QWidget", false, true},
        {"_ZN19WarningMsgBoxPrompt6promptERK7QStringP7QWidget", false, true},
        {"_ZN12InformMsgBoxC1ERK7QStringP7QWidget", false, true},
        {"_ZN23DatetimeItemValueWidget13setVerifyRuleEiSt8functionIFvvEE", false, true},
        {"_ZN14FileDisplayWdt16setProgressValueEi", false, true},
        {"_ZN24FrameMouseMovePressState8instanceEv", false, true},
        // Shared by both.
        {"_ZN12OTableWidget10SaveAsHtmlERK7QString", true, true},
        {"_ZN17MilestoneTableWdt16setMilestoneListERK5QListI10SMilestoneE", true, true},
    };
    void* newer = dlopen(KX_NEWER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    void* older = dlopen(KX_OLDER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(newer, nullptr) << dlerror();
    ASSERT_NE(older, nullptr) << dlerror();
    for (const Symbol& s : symbols) {
        EXPECT_EQ(dlsym(newer, s.name) != nullptr, s.inNewer) << s.name;
        EXPECT_EQ(dlsym(older, s.name) != nullptr, s.inOlder) << s.name;
    }
}
