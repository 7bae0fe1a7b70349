// The features against the real registry key: what Load makes of each stored form, what
// Save writes back, and the registry layer's two errors.

#include <gtest/gtest.h>

#include "saver/base/Exception.h"
#include "saver/forms/Registry.h"
#include "saver/settings/Config.h"
#include "tests/win/support/RegistryBackup.h"

using namespace quorlin;
using namespace quorlin::testing;

namespace {

const char kKey[] = "Software\\Tessaly\\Quorlin";

class ConfigRegistry : public ::testing::Test {
protected:
    // Constructed before each test and destroyed after it, with no arguments.
    TRegistryBackup FBackup;
};

std::string ValueOf(const TConfig& config, const char* name) { return config.FindFeature(name)->Value; }

}  // namespace

// An absent key leaves each feature's Value empty, so every flash variable ends at its "=", while
// the fixed end_param pair is still added and the colour reads as 0.
TEST_F(ConfigRegistry, KeyAbsentLeavesEveryValueEmpty) {
    TConfig config;
    config.Load();
    EXPECT_EQ(config.GetFlashVars(),
              "feature_backgroundcolor=&feature_seconds=&feature_glass=&glass_visible=&seconds_visible=&end_param=value");
    EXPECT_EQ(config.GetBackgroundColor(), 0u);
    EXPECT_FALSE(SnapshotKey(kKey).Exists) << "Load never creates the key";
}

// A key with no values makes Load fall back to defaults: colour "0", seconds "true", glass
// "false".
TEST_F(ConfigRegistry, KeyWithoutValuesGivesTheEffectiveDefaults) {
    WriteKey(kKey, {});
    TConfig config;
    config.Load();
    EXPECT_EQ(config.GetFlashVars(),
              "feature_backgroundcolor=0&feature_seconds=true&feature_glass=false&glass_visible=false&"
              "seconds_visible=true&end_param=value");
    EXPECT_EQ(config.GetBackgroundColor(), 0u);
}

// Hex "#RRGGBB" is reversed into a COLORREF laid out 0x00BBGGRR ("#FF8000" gives 0x0080FF), while
// a decimal text is the COLORREF itself ("16711680" is 0xFF0000, saved as "#0000ff"). Blanks
// around the text are ignored when parsing but kept in Value. A string with an embedded NUL stops
// at the NUL. A wrong length, non-hex digits or a colour name give 0. Save always writes
// lower-case "#rrggbb".
TEST_F(ConfigRegistry, ColourTextsAsLoadedAndSaved) {
    struct TCase {
        TRegValue Stored;
        const char* Value;       // as held after Load
        TColorRef Background;
        const char* Saved;       // what Save writes back
    };
    const TCase cases[] = {
        {Sz("backgroundcolor", "#FF8000"), "#FF8000", 0x0080FF, "#ff8000"},
        {Sz("backgroundcolor", "16711680"), "16711680", 0xFF0000, "#0000ff"},
        {Sz("backgroundcolor", "255"), "255", 0x0000FF, "#ff0000"},
        {Sz("backgroundcolor", "  #ff8000  "), "  #ff8000  ", 0x0080FF, "#ff8000"},
        {ExpandSz("backgroundcolor", "%COLOR%"), "%COLOR%", 0, "#000000"},  // taken literally
        {Sz("backgroundcolor", std::string("#00ff00\0#ff0000", 15)), "#00ff00", 0x00FF00, "#00ff00"},
        {Sz("backgroundcolor", "#ff80"), "#ff80", 0, "#000000"},
        {Sz("backgroundcolor", "#ff80000"), "#ff80000", 0, "#000000"},
        {Sz("backgroundcolor", "#gg0000"), "#gg0000", 0, "#000000"},
        {Sz("backgroundcolor", "red"), "red", 0, "#000000"},
    };
    for (const TCase& c : cases) {
        // Deleting the key each round keeps values from the previous case out of this one.
        DeleteKey(kKey);
        WriteKey(kKey, {c.Stored});
        TConfig config;
        config.Load();
        EXPECT_EQ(ValueOf(config, "backgroundcolor"), c.Value);
        EXPECT_EQ(config.GetBackgroundColor(), c.Background) << c.Value;
        // The flash variable carries Value verbatim, followed by the "&" that separates it from
        // the next pair.
        EXPECT_NE(config.GetFlashVars().find(std::string("feature_backgroundcolor=") + c.Value + "&"),
                  std::string::npos);
        config.Save();
        EXPECT_EQ(Find(SnapshotKey(kKey), "backgroundcolor"), Sz("backgroundcolor", c.Saved)) << c.Value;
    }
}

// A nonzero DWORD loads as "true" and a string is kept as stored. Save writes 1 only for "true" in
// any letter case, so " true" and "1" both become 0. An empty or all-blank string takes the
// feature's default, which differs between seconds (true) and glass (false).
TEST_F(ConfigRegistry, BooleanFormsAsLoadedAndSaved) {
    struct TCase {
        TRegValue Stored;
        const char* Value;
        DWORD Saved;
    };
    const TCase cases[] = {
        {Dword("seconds", 5), "true", 1},
        {Dword("seconds", 0), "false", 0},
        {Sz("seconds", "True"), "True", 1},
        {Sz("seconds", " true"), " true", 0},  // blanks make it false when saved
        {Sz("seconds", "1"), "1", 0},
        {Sz("seconds", ""), "true", 1},        // blank: the feature's own default
        {Sz("seconds", "   "), "true", 1},
        {Sz("glass", ""), "false", 0},         // blank: the kind's fallback
        {Sz("glass", "   "), "false", 0},
        {Binary("glass", ""), "false", 0},     // another type without data reads as empty
    };
    for (const TCase& c : cases) {
        DeleteKey(kKey);
        WriteKey(kKey, {c.Stored});
        TConfig config;
        config.Load();
        EXPECT_EQ(ValueOf(config, c.Stored.Name.c_str()), c.Value) << c.Stored.Name;
        EXPECT_NE(config.GetFlashVars().find(c.Stored.Name + "_visible=" + c.Value + "&"), std::string::npos);
        config.Save();
        EXPECT_EQ(Find(SnapshotKey(kKey), c.Stored.Name), Dword(c.Stored.Name, c.Saved)) << c.Value;
    }
}

// Load goes through the features in order and throws at the first value of the wrong type, so
// features before it already hold their new values and those after it keep what they had.
TEST_F(ConfigRegistry, WrongTypeFailsLoadAfterTheFeaturesBeforeIt) {
    // backgroundcolor comes first: a REG_DWORD there fails before anything changes.
    {
        WriteKey(kKey, {Dword("backgroundcolor", 255), Dword("seconds", 0)});
        TConfig config;
        // Every Value is set to "old" so the checks below can tell which features Load reached.
        for (const auto& feature : config.Features) feature->Value = "old";
        try {
            config.Load();
            ADD_FAILURE() << "Load accepted a REG_DWORD colour";
        } catch (const Exception& error) {
            EXPECT_STREQ(error.what(), "Invalid data type for 'backgroundcolor'");
        }
        EXPECT_EQ(ValueOf(config, "backgroundcolor"), "old");
        EXPECT_EQ(ValueOf(config, "seconds"), "old");
    }
    // Binary, multi-string and QWORD data all count as a wrong type for glass, even with data
    // present.
    for (const TRegValue& wrong : {Binary("glass", std::string("\x01\x00", 2)),
                                   TRegValue{"glass", REG_MULTI_SZ, std::string("a\0b\0\0", 5)},
                                   TRegValue{"glass", REG_QWORD, std::string(8, '\1')}}) {
        DeleteKey(kKey);
        WriteKey(kKey, {Sz("backgroundcolor", "#ff0000"), Dword("seconds", 0), wrong});
        TConfig config;
        for (const auto& feature : config.Features) feature->Value = "old";
        try {
            config.Load();
            ADD_FAILURE() << "Load accepted type " << wrong.Type;
        } catch (const Exception& error) {
            EXPECT_STREQ(error.what(), "Invalid data type for 'glass'");
        }
        EXPECT_EQ(ValueOf(config, "backgroundcolor"), "#ff0000");
        EXPECT_EQ(ValueOf(config, "seconds"), "false");
        EXPECT_EQ(ValueOf(config, "glass"), "old");
    }
}

// Save creates the missing key and writes exactly three values: the colour as a string, the two
// booleans as DWORDs; "255" becomes "#ff0000", and "TRUE" becomes 1.
TEST_F(ConfigRegistry, SaveCreatesTheKeyAndWritesEachKindInItsForm) {
    TConfig config;
    config.FindFeature("backgroundcolor")->Value = "255";
    config.FindFeature("seconds")->Value = "TRUE";
    config.FindFeature("glass")->Value = "false";
    config.Save();
    const TKeySnapshot saved = SnapshotKey(kKey);
    ASSERT_TRUE(saved.Exists);
    EXPECT_EQ(saved.Values.size(), 3u);
    EXPECT_EQ(Find(saved, "backgroundcolor"), Sz("backgroundcolor", "#ff0000"));
    EXPECT_EQ(Find(saved, "seconds"), Dword("seconds", 1));
    EXPECT_EQ(Find(saved, "glass"), Dword("glass", 0));
    EXPECT_EQ(config.FindFeature("backgroundcolor")->Value, "255") << "Save leaves the values as they are";

    // A fresh TConfig never loaded saves its empty values as black and false.
    TConfig empty;
    // Empty values parse as colour 0 and as not "true", hence black and 0.
    empty.Save();
    const TKeySnapshot again = SnapshotKey(kKey);
    EXPECT_EQ(Find(again, "backgroundcolor"), Sz("backgroundcolor", "#000000"));
    EXPECT_EQ(Find(again, "seconds"), Dword("seconds", 0));
    EXPECT_EQ(Find(again, "glass"), Dword("glass", 0));
}

// ReadString returns an empty string for a missing value instead of throwing; a value of the other
// type throws "Invalid data type", and both writes fail because the key was opened read-only.
TEST_F(ConfigRegistry, RegistryLayerErrorsNameTheValue) {
    WriteKey(kKey, {Dword("number", 7), Sz("text", "x")});
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(kKey));
    EXPECT_EQ(registry.ReadInteger("number"), 7);
    EXPECT_EQ(registry.ReadString("text"), "x");
    EXPECT_EQ(registry.ReadString("missing"), "");
    // The lambda returns the thrown message, or "no error" when the call returns normally, so each
    // check compares one string.
    auto message = [](auto&& call) {
        try {
            call();
        } catch (const Exception& error) {
            return error.Message();
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { registry.ReadString("number"); }), "Invalid data type for 'number'");
    EXPECT_EQ(message([&] { registry.ReadInteger("text"); }), "Invalid data type for 'text'");
    // A key opened for reading takes no writes.
    EXPECT_EQ(message([&] { registry.WriteString("text", "y"); }), "Failed to set data for 'text'");
    EXPECT_EQ(message([&] { registry.WriteInteger("number", 1); }), "Failed to set data for 'number'");
    // The failed write left the stored text unchanged.
    EXPECT_EQ(Find(SnapshotKey(kKey), "text"), Sz("text", "x"));
}

TEST_F(ConfigRegistry, SaveToAKeyThatTakesNoWritesIsAnError) {
    WriteKey(kKey, {Sz("backgroundcolor", "#123456")});
    // Save must open the key for writing, so it fails at the open and the message names the key;
    // the stored colour stays as it was.
    DenyWrites(kKey);
    TConfig config;
    config.FindFeature("backgroundcolor")->Value = "#ffffff";
    try {
        config.Save();
        ADD_FAILURE() << "Save reported nothing";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "Failed to open key 'Software\\Tessaly\\Quorlin' for writing");
    }
    EXPECT_EQ(Find(SnapshotKey(kKey), "backgroundcolor"), Sz("backgroundcolor", "#123456"));
}
