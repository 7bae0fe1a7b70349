// An object's own properties: found, replaced and deleted alike whether the table is small
// (searched name by name) or large (searched through its index), and across the size at
// which one becomes the other, with and without regard to letter case.

#include "player/avm1/Clock.h"
#include "player/avm1/Machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quorlin::avm1;

namespace {

class PropertyTable : public ::testing::Test {
protected:
    TFixedClock FClock{0, 0};
    TMachine FMachine{FClock};

    TObject* Make(bool foldCase, int count) {
        TObject* o = FMachine.NewObject();
        o->SetFoldCase(foldCase);
        for (int i = 0; i < count; ++i) o->Define("Name" + std::to_string(i), TValue(i));
        return o;
    }

    // The value of every name, or "-" for one the object does not hold.
    static std::string Read(TObject* o, const std::vector<std::string>& names) {
        std::string out;
        for (const std::string& name : names) {
            const TProperty* p = o->FindOwn(name);
            out += (p ? std::to_string(static_cast<int>(p->Value.AsNumber())) : std::string("-")) + " ";
        }
        return out;
    }
};

}  // namespace

TEST_F(PropertyTable, FindsEveryNameOnBothSidesOfTheIndexSize) {
    for (bool fold : {false, true})
        for (int count : {0, 1, 7, 8, 9, 10, 40}) {
            TObject* o = Make(fold, count);
            for (int i = 0; i < count; ++i) {
                const TProperty* exact = o->FindOwn("Name" + std::to_string(i));
                ASSERT_TRUE(exact) << count << " " << i;
                EXPECT_EQ(exact->Value.AsNumber(), i);
                const TProperty* other = o->FindOwn("NAME" + std::to_string(i));
                EXPECT_EQ(other, fold ? exact : nullptr) << "fold " << fold << ", " << count << " " << i;
            }
            EXPECT_FALSE(o->FindOwn("Name" + std::to_string(count)));
            EXPECT_FALSE(o->FindOwn(""));
            EXPECT_EQ(o->PropertyCount(), static_cast<size_t>(count));
        }
}

TEST_F(PropertyTable, GrowingAndShrinkingAcrossTheIndexSizeKeepsValuesAndOrder) {
    for (bool fold : {false, true}) {
        TObject* o = Make(fold, 8);
        o->Define(fold ? "NAME3" : "Name3", TValue(33));  // replaces: still eight
        EXPECT_EQ(o->PropertyCount(), 8u);
        o->Define("Name8", TValue(8));  // the ninth: the index is made
        o->Define("Name9", TValue(9));
        EXPECT_EQ(Read(o, {"Name0", "Name3", "Name8", "Name9"}), "0 33 8 9 ");
        EXPECT_TRUE(o->DeleteOwn("Name0"));
        EXPECT_TRUE(o->DeleteOwn(fold ? "name9" : "Name9"));  // back to eight: no index
        EXPECT_FALSE(o->DeleteOwn("Name0"));
        EXPECT_EQ(Read(o, {"Name0", "Name1", "Name3", "Name7", "Name8", "Name9"}), "- 1 33 7 8 - ");
        o->Define("Name0", TValue(100));
        EXPECT_EQ(Read(o, {"Name0", "Name8"}), "100 8 ");
        std::vector<std::string> keys;
        o->OwnKeys(keys);
        const std::vector<std::string> expected = {"Name1", "Name2", "Name3", "Name4", "Name5",
                                                   "Name6", "Name7", "Name8", "Name0"};
        EXPECT_EQ(keys, expected);  // the spelling each was made with, in the order made
    }
}

TEST_F(PropertyTable, DontDeleteHoldsInASmallTableToo) {
    TObject* o = Make(false, 2);
    o->Define("kept", TValue(5), pfDontDelete);
    EXPECT_FALSE(o->DeleteOwn("kept"));
    EXPECT_TRUE(o->DeleteOwn("Name1"));
    EXPECT_EQ(Read(o, {"Name0", "Name1", "kept"}), "0 - 5 ");
}

TEST_F(PropertyTable, FoldingTurnedOnLaterMatchesTheFirstOfTwoSpellings) {
    for (int extra : {0, 10}) {  // a small table, and one with an index
        TObject* o = Make(false, extra);
        o->Define("Abc", TValue(1));
        o->Define("aBC", TValue(2));
        o->SetFoldCase(true);
        EXPECT_EQ(Read(o, {"abc", "ABC"}), "1 1 ") << extra;
    }
}
