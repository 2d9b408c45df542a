// The script loader: game paths under the data root, the pass key, and how XML becomes nodes
// and properties.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "sandbox/host/ScriptLoader.h"
#include "tests/support/Gbk.h"

namespace {

namespace fs = std::filesystem;

// Feeds small scripts to the loader and checks which node tree, property values or refusal comes
// back. SetUp empties a directory of the test's own and sets it as the data root before the first
// Open, so WriteFile and Open work below the same root. A script reaches the loader from disk
// through WriteFile, from memory under a game path through SetScriptText, or straight through
// LoadFromString, which takes no path or key. A refusal is a null result, and LastError is then
// searched for a word that tells the reason.
class ScriptLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name is part of the path, so two tests of this suite running at the same time do
    // not delete each other's files.
    root = fs::path(::testing::TempDir()) / (std::string("kinhall_scripts_") + info->name());
    // A run that stopped before TearDown may have left files here, and a stale one could make a
    // test pass or fail wrongly. remove_all accepts a path that does not exist.
    fs::remove_all(root);
    fs::create_directories(root / "Data" / "Scp");
    loader.SetDataRoot(root.string());
    loader.SetQuiet(true);
  }
  void TearDown() override { fs::remove_all(root); }

  // The folder in relative has to exist already, because an ofstream creates files but no folders;
  // SetUp provides Data/Scp. Binary mode keeps the line ends as given, and the stream closes on
  // return, so the loader can read the file at once.
  void WriteFile(const std::string& relative, const std::string& text) {
    std::ofstream out(root / relative, std::ios::binary);
    out << text;
  }

  fs::path root;
  sandbox::ScriptLoader loader;
};

const char* const kIconScript =
    "<script>\n"
    "  <icons id=\"100\" IconStartId=\"1\" IconEndId=\"20\"/>\n"
    "</script>\n";

TEST_F(ScriptLoaderTest, OpensGamePathsUnderTheDataRootWithThePassKey) {
  WriteFile("Data/Scp/ClanIcon.res", kIconScript);
  IScript* script = loader.Open("Data\\Scp\\ClanIcon.res", 0, "mzqp");
  ASSERT_NE(script, nullptr) << loader.LastError();
  IResObject* node = script->GetNode(100);
  ASSERT_NE(node, nullptr);
  // Starts at the same 0 that is passed as the default, so 20 can only come from the attribute.
  int end = 0;
  EXPECT_EQ(node->GetProperty("IconEndId", &end, 0), 1);
  EXPECT_EQ(end, 20);
  EXPECT_EQ(script->GetNode(101), nullptr);
  // The same file again, and it stays alive with the loader.
  EXPECT_EQ(loader.Open("Data\\Scp\\ClanIcon.res", 0, "mzqp"), script);
}

TEST_F(ScriptLoaderTest, RefusesAWrongKeyAMissingFileAndABrokenOne) {
  WriteFile("Data/Scp/ClanIcon.res", kIconScript);
  // The icons element is never closed, so the closing script tag does not match the element that
  // is open.
  WriteFile("Data/Scp/Broken.res", "<script><icons id=\"1\"></script>");
  // Only the last letter differs from the accepted key, so a comparison of the first letters alone
  // would be caught.
  EXPECT_EQ(loader.Open("Data\\Scp\\ClanIcon.res", 0, "mzqq"), nullptr);
  EXPECT_NE(loader.LastError().find("pass key"), std::string::npos) << loader.LastError();
  EXPECT_EQ(loader.Open("Data\\Scp\\ClanIcon.res", 0, nullptr), nullptr);
  EXPECT_EQ(loader.Open("Data\\Scp\\ClanIcon.res", 0, ""), nullptr);
  EXPECT_EQ(loader.Open("Data\\Scp\\Missing.res", 0, "mzqp"), nullptr);
  EXPECT_NE(loader.LastError().find("cannot read"), std::string::npos) << loader.LastError();
  EXPECT_EQ(loader.Open("Data\\Scp\\Broken.res", 0, "mzqp"), nullptr);
  EXPECT_NE(loader.LastError().find("XML"), std::string::npos) << loader.LastError();

  loader.SetPassKey("other");  // the key is a setting
  EXPECT_EQ(loader.Open("Data\\Scp\\ClanIcon.res", 0, "mzqp"), nullptr);
  // The same path was refused several times above; an earlier refusal must not stick to it once
  // the key fits.
  EXPECT_NE(loader.Open("Data\\Scp\\ClanIcon.res", 0, "other"), nullptr);
}

TEST_F(ScriptLoaderTest, RefusesPathsThatLeaveTheDataRoot) {
  WriteFile("Data/Scp/ClanIcon.res", kIconScript);
  // Lies in the root beside Data, so a path such as Data\..\outside.res names a file that exists
  // and cannot be refused just for being missing.
  WriteFile("outside.res", kIconScript);
  // Leading separators, a drive letter, doubled separators and the parts "." and ".." are covered,
  // with both kinds of slash. Data\..\outside.res would still end inside the root and is refused
  // all the same: the rule looks at the parts of the path, not at where they lead.
  const char* const refused[] = {
      "\\Data\\Scp\\ClanIcon.res",
      "/Data/Scp/ClanIcon.res",
      "Data\\..\\outside.res",
      "Data\\Scp\\..\\..\\outside.res",
      "..\\outside.res",
      "Data/../outside.res",
      "C:\\Data\\Scp\\ClanIcon.res",
      "Data\\\\Scp\\ClanIcon.res",
      "Data\\.\\Scp\\ClanIcon.res",
      "",
  };
  for (const char* path : refused) {
    EXPECT_EQ(loader.Open(path, 0, "mzqp"), nullptr) << path;
    EXPECT_EQ(loader.MapPath(path), "") << path;
  }
  EXPECT_EQ(loader.Open(nullptr, 0, "mzqp"), nullptr);
  EXPECT_EQ(loader.MapPath("Data\\Scp\\ClanIcon.res"), (root / "Data/Scp/ClanIcon.res").string());
}

TEST_F(ScriptLoaderTest, ElementsBecomeNodesAndAttributesProperties) {
  // Stored under the path, so the Open below finds the script although no such file was written.
  loader.SetScriptText("Data\\Scp\\ClanWnd.res",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<script>\n"
                       "  <!-- the clan panel -->\n"
                       "  <MainWnd id=\"10000\" caption=\"氏族\" rect=\"0,0,400,300\">\n"
                       "    <button id=\"10060\" caption=\"确定\"/>\n"
                       "    text between elements is not a node\n"
                       "    <listctrl id=\"10200\"><column width=\"80\"/></listctrl>\n"
                       "  </MainWnd>\n"
                       "  <MemberPage id=\"20000\"/>\n"
                       "  <Duplicate id=\"20000\"/>\n"
                       "</script>\n");
  IScript* script = loader.Open("Data\\Scp\\ClanWnd.res", 0, "mzqp");
  ASSERT_NE(script, nullptr) << loader.LastError();
  IResObject* panel = script->GetNode(10000);
  ASSERT_NE(panel, nullptr);
  EXPECT_STREQ(panel->GetName(), "MainWnd");
  EXPECT_EQ(panel->GetID(), 10000);
  EXPECT_EQ(std::string(panel->GetPropertyString("caption")), Gbk("氏族"));  // GBK at load
  EXPECT_EQ(panel->GetPropertyString("missing"), nullptr);
  // Only elements count. The text between button and listctrl is skipped, which makes listctrl
  // child 1 and not child 2.
  ASSERT_EQ(panel->GetChildCount(), 2);
  EXPECT_STREQ(panel->GetChild(0)->GetName(), "button");
  EXPECT_EQ(std::string(panel->GetChild(0)->GetPropertyString("caption")), Gbk("确定"));
  EXPECT_EQ(panel->GetChild(1)->GetID(), 10200);
  // The column element has no id and still becomes a node; GetNode has no id to find it by, so it
  // is reached through its parent.
  EXPECT_EQ(panel->GetChild(1)->GetChild(0)->GetChildCount(), 0);
  EXPECT_EQ(panel->GetChild(2), nullptr);
  EXPECT_EQ(panel->GetChild(-1), nullptr);
  EXPECT_STREQ(script->GetNode(20000)->GetName(), "MemberPage");  // the first of an id
}

TEST_F(ScriptLoaderTest, IntegerPropertiesAndTheirDefaults) {
  sandbox::ScriptFile* file = loader.LoadFromString(
      "<s><n id=\"1\" dec=\"42\" neg=\"-17\" hex=\"0x7B0092\" upper=\"0XFF\" blank=\" 5 \" "
      "all=\"0xFFFFFFFF\" big=\"2147483648\" min=\"-2147483648\" word=\"abc\" half=\"12ab\" "
      "list=\"1,2\" empty=\"\" huge=\"0x100000000\"/></s>");
  ASSERT_NE(file, nullptr) << loader.LastError();
  IResObject* node = file->GetNode(1);
  ASSERT_NE(node, nullptr);
  struct Case {
    const char* name;
    int found;
    int value;
  };
  // Hexadecimal may fill all 32 bits, so 0xFFFFFFFF reads as -1, while 0x100000000 needs a 33rd
  // bit and is refused. Decimal keeps to the signed range: -2147483648 fits, 2147483648 is one too
  // many. Blanks around a number are accepted, but anything else after it, as in 12ab or 1,2,
  // refuses the whole value.
  const Case cases[] = {
      {"dec", 1, 42},   {"neg", 1, -17},    {"hex", 1, 0x7B0092},  {"upper", 1, 255},
      {"blank", 1, 5},  {"all", 1, -1},     {"min", 1, INT32_MIN}, {"big", 0, -99},
      {"word", 0, -99}, {"half", 0, -99},   {"list", 0, -99},      {"empty", 0, -99},
      {"huge", 0, -99}, {"absent", 0, -99},
  };
  for (const Case& c : cases) {
    // 12345 is neither the default nor an expected value, so a call that leaves out unwritten is
    // noticed. A refused or absent property must still write the default, -99.
    int out = 12345;
    EXPECT_EQ(node->GetProperty(c.name, &out, -99), c.found) << c.name;
    EXPECT_EQ(out, c.value) << c.name;
  }
  EXPECT_EQ(node->GetProperty("dec", nullptr, 0), 1);  // a null out only answers
  EXPECT_EQ(node->GetProperty(nullptr, nullptr, 0), 0);
}

TEST_F(ScriptLoaderTest, IntegerArraysCopyAtMostCountAndANullOutCounts) {
  sandbox::ScriptFile* file = loader.LoadFromString(
      "<s><n id=\"1\" colour=\"255,245,200\" spaced=\" 1 , -2 ,0x10\" one=\"7\" bad=\"1,,2\" "
      "text=\"abc\"/></s>");
  ASSERT_NE(file, nullptr) << loader.LastError();
  IResObject* node = file->GetNode(1);
  // The -1 marks slots that were not written; after the copy of two below, the third must still
  // hold it.
  long values[4] = {-1, -1, -1, -1};
  EXPECT_EQ(node->GetArrayLong("colour", nullptr, 0), 3);
  EXPECT_EQ(node->GetArrayLong("colour", values, 2), 3);  // answers all, copies two
  EXPECT_EQ(values[0], 255);
  EXPECT_EQ(values[1], 245);
  EXPECT_EQ(values[2], -1);
  EXPECT_EQ(node->GetArrayLong("spaced", values, 4), 3);
  EXPECT_EQ(values[0], 1);
  EXPECT_EQ(values[1], -2);
  EXPECT_EQ(values[2], 16);
  EXPECT_EQ(node->GetArrayLong("one", values, 4), 1);
  // One bad part refuses the whole list: "1,,2" gives 0, not the two numbers that could be read.
  EXPECT_EQ(node->GetArrayLong("bad", values, 4), 0);
  EXPECT_EQ(node->GetArrayLong("text", values, 4), 0);
  EXPECT_EQ(node->GetArrayLong("absent", values, 4), 0);
  EXPECT_EQ(node->GetArrayLong("colour", values, -1), 3);
}

TEST_F(ScriptLoaderTest, TextsWithoutAGbkFormFailTheFile) {
  // U+1F600 has no GBK form; a file that cannot be shown as the game shows it is refused.
  EXPECT_EQ(loader.LoadFromString("<s><n id=\"1\" caption=\"\xF0\x9F\x98\x80\"/></s>"), nullptr);
  // The message has to name the attribute whose text could not be converted.
  EXPECT_NE(loader.LastError().find("caption"), std::string::npos) << loader.LastError();
  EXPECT_EQ(loader.LoadFromString("<s><n id=\"1\" caption=\"\xC3\"/></s>"), nullptr);  // not UTF-8
  EXPECT_EQ(loader.LoadFromString(""), nullptr);
  EXPECT_EQ(loader.LoadFromString("<!-- only a comment -->"), nullptr);
}

TEST_F(ScriptLoaderTest, RefusesDocumentsNestedTooDeep) {
  std::string deep;
  // All opening tags come before the closing ones, so the elements nest, 201 deep with the outer
  // s. The document is well formed, which leaves the depth as the reason for the refusal.
  for (int i = 0; i < 200; ++i) deep += "<n>";
  for (int i = 0; i < 200; ++i) deep += "</n>";
  EXPECT_EQ(loader.LoadFromString("<s>" + deep + "</s>"), nullptr);
  EXPECT_NE(loader.LastError().find("deeper"), std::string::npos) << loader.LastError();
}

TEST_F(ScriptLoaderTest, TextsInMemoryComeBeforeFilesOnDisk) {
  WriteFile("Data/Scp/ClanIcon.res", kIconScript);
  // Same path and node id as the file on disk, but with 5 in place of 20, so the value read below
  // shows which source was used.
  loader.SetScriptText("Data\\Scp\\ClanIcon.res", "<s><icons id=\"100\" IconEndId=\"5\"/></s>");
  IScript* script = loader.Open("Data\\Scp\\ClanIcon.res", 0, "mzqp");
  ASSERT_NE(script, nullptr);
  int end = 0;
  script->GetNode(100)->GetProperty("IconEndId", &end, 0);
  EXPECT_EQ(end, 5);
  EXPECT_EQ(loader.Open("Data\\Scp\\ClanIcon.res", 0, "wrong"), nullptr);  // still keyed
}

}  // namespace
