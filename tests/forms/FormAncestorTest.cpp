// An inherited form merged with its ancestor's file from the same folder, ancestors of
// ancestors a few levels deep, and a cycle of forms that ends.
#include "TestFiles.h"

#include "forms/FormAncestor.h"
#include "forms/FormFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A form file and its unit: TF<level> = class(TF<level - 1>), the form inherited but for level 0.
void WriteLevel(const TTempDir& dir, int level, int ancestorLevel)
{
    const std::string n = std::to_string(level);
    const std::string kind = level == 0 ? "object" : "inherited";
    dir.Write("F" + n + ".dfm", kind + " Form" + n + ": TF" + n + "\n  Level" + n + " = " + n + "\nend\n");
    if (level > 0) {
        dir.Write("F" + n + ".pas", "unit F" + n + ";\ninterface\ntype\n  TF" + n + " = class(TF" +
                                        std::to_string(ancestorLevel) + ")\n  end;\nimplementation\nend.\n");
    }
}

TEST(FormAncestor, OverlaysTheInheritedFormOnItsAncestor)
{
    const TTempDir dir("ancestor");
    dir.Write("Base.pas", "unit Base;\ninterface\ntype\n  TBaseForm = class(TForm)\n  end;\nimplementation\nend.\n");
    const std::string base = dir.Write("Base.dfm", "object BaseForm: TBaseForm\n  Caption = 'Base'\n  Width = 100\n"
                                                   "  object Panel1: TPanel\n    Left = 1\n    Top = 2\n  end\nend\n");
    dir.Write("Derived.pas", "unit Derived;\ninterface\ntype\n  TDerivedForm = class(TBaseForm)\n  end;\nimplementation\nend.\n");
    const std::string derived = dir.Write("Derived.dfm", "inherited DerivedForm: TDerivedForm\n  Caption = 'Derived'\n"
                                                         "  inherited Panel1: TPanel\n    Left = 5\n  end\n"
                                                         "  object Button1: TButton\n  end\nend\n");
    const TFormFile file = LoadFormFile(derived);
    EXPECT_EQ(file.ancestorFile, base);
    const TFormTree& tree = file.tree;
    ASSERT_FALSE(tree.Empty());
    const TFormObject& root = tree.objects[0];
    EXPECT_EQ(root.name, "DerivedForm");
    EXPECT_EQ(root.className, "TDerivedForm");
    EXPECT_NE(root.Find("Width"), nullptr); // the ancestor's
    ASSERT_EQ(root.children.size(), 2U);
    const TFormObject& panel = tree.objects[static_cast<std::size_t>(root.children[0])];
    EXPECT_EQ(panel.name, "Panel1");
    EXPECT_NE(panel.Find("Top"), nullptr);
    EXPECT_EQ(tree.objects[static_cast<std::size_t>(root.children[1])].name, "Button1");
}

TEST(FormAncestor, FollowsAFewAncestorsDeepAndStopsThere)
{
    const TTempDir dir("ancestor-chain");
    constexpr int kLevels = 7;
    for (int level = 0; level < kLevels; ++level) {
        WriteLevel(dir, level, level - 1);
    }
    const TFormFile file = LoadFormFile((dir / ("F" + std::to_string(kLevels - 1) + ".dfm")).string());
    ASSERT_FALSE(file.tree.Empty());
    const TFormObject& root = file.tree.objects[0];
    EXPECT_EQ(root.name, "Form6");
    // The form opened and four ancestors below it; the ancestors of those are not read.
    for (int level = 0; level < kLevels; ++level) {
        EXPECT_EQ(root.Find("Level" + std::to_string(level)) != nullptr, level >= 2) << level;
    }
    // Each load starts counting again: a second one merges as deep.
    const TFormFile again = LoadFormFile((dir / "F3.dfm").string());
    EXPECT_NE(again.tree.objects[0].Find("Level0"), nullptr);
}

TEST(FormAncestor, ACycleOfFormsEnds)
{
    const TTempDir dir("ancestor-cycle");
    WriteLevel(dir, 1, 2);
    WriteLevel(dir, 2, 1);
    const TFormFile file = LoadFormFile((dir / "F1.dfm").string());
    EXPECT_EQ(file.ancestorFile, (dir / "F2.dfm").string());
    ASSERT_FALSE(file.tree.Empty());
    EXPECT_EQ(file.tree.objects[0].name, "Form1");
    EXPECT_NE(file.tree.objects[0].Find("Level2"), nullptr);
}

} // namespace
