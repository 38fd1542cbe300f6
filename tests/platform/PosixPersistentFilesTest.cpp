// The desktop's files of the persistent folder: whole-file reads and writes below the folder, and
// no path that could lead out of it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "platform/desktop/PosixPersistentFiles.h"

namespace fs = std::filesystem;
using engine::desktop::PosixPersistentFiles;

namespace {

// Runs the file class against a real temporary tree and checks the result on disk as well as the
// returned values. Each test gets a data folder as its root, with a file holding "secret" beside
// it that no call may read, change or delete. The tests cover whole-file round trips, failures
// that must leave things as they were, refused paths, folders containing links, and a root that
// follows the application's setting. ReadBytes reads through a plain stream, so a mistake in the
// class's own Read cannot hide one in its Write.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PosixPersistentFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lexmora-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        top_ = pattern;
        // The root is one level below the temporary folder, so "../secret.txt" names a file that
        // really exists: a path that got out would find something.
        root_ = top_ / "data";
        fs::create_directories(root_ / "cache");
        std::ofstream(top_ / "secret.txt") << "secret";
    }
    void TearDown() override {
        // With an error code remove_all does not throw. TearDown also runs after a failed SetUp,
        // when top_ is still empty and there is nothing to remove.
        std::error_code ec;
        fs::remove_all(top_, ec);
    }
    // Every name in the folder tree, for "nothing else was left behind".
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(root_))
            names.push_back(fs::relative(e.path(), root_).generic_string());
        // Directory iteration has no fixed order, and the tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path top_, root_;
};

TEST_F(PosixPersistentFilesTest, WholeFilesAreWrittenReplacedReadAndRemoved) {
    PosixPersistentFiles files(root_);
    // The length is given because the text contains a zero byte; without it the string would end
    // after "list". The byte 0xff is not valid UTF-8, so any handling as text would show too.
    const std::string bytes("list\0of\xff bytes", 14);
    ASSERT_TRUE(files.Write("cache/list.xml", bytes));
    EXPECT_TRUE(files.Exists("cache/list.xml"));
    EXPECT_EQ(ReadBytes(root_ / "cache" / "list.xml"), bytes);
    std::string read;
    ASSERT_TRUE(files.Read("cache/list.xml", read));
    EXPECT_EQ(read, bytes);

    ASSERT_TRUE(files.Write("cache/list.xml", "v2"));
    // The buffer still holds the 14 bytes read before, so this also shows that Read replaces its
    // content and does not append.
    ASSERT_TRUE(files.Read("cache/list.xml", read));
    EXPECT_EQ(read, "v2");
    EXPECT_EQ(Names(), (std::vector<std::string>{"cache", "cache/list.xml"})) << "no temporary file left";

    ASSERT_TRUE(files.Remove("cache/list.xml"));
    EXPECT_FALSE(files.Exists("cache/list.xml"));
    EXPECT_TRUE(files.Remove("cache/list.xml")) << "removing what is not there";
    auto missing = files.Read("cache/list.xml", read);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.error.empty());
    EXPECT_EQ(read, "v2") << "a failed read leaves the buffer alone";
}

TEST_F(PosixPersistentFilesTest, WhatIsNotAWritableFileFailsWithAReason) {
    PosixPersistentFiles files(root_);
    std::string read;
    struct Case {
        const char* name;
        PosixPersistentFiles::Result result;
    };
    // All four calls run while the table is built, before the first check, so the listing at the
    // end shows what they left behind together.
    const Case cases[] = {
        {"write into a missing folder", files.Write("nofolder/x.txt", "x")},
        {"write over a folder", files.Write("cache", "x")},
        {"read a folder", files.Read("cache", read)},
        {"remove a folder", files.Remove("cache")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.result);
        EXPECT_FALSE(c.result.error.empty());
    }
    EXPECT_FALSE(files.Exists("cache")) << "a folder is not a file";
    EXPECT_TRUE(fs::is_directory(root_ / "cache"));
    // Neither the missing folder nor a temporary file from the failed writes may appear.
    EXPECT_EQ(Names(), (std::vector<std::string>{"cache"}));
}

TEST_F(PosixPersistentFilesTest, PathsThatCouldLeaveTheFolderAreRefusedUntouched) {
    PosixPersistentFiles files(root_);
    const std::string secret = (top_ / "secret.txt").string();
    // Covers climbing out, an absolute path, empty and "." parts, a backslash, control characters
    // and excessive length. The zero byte needs the explicit length 3 to survive, and the last
    // entry becomes two names of 100 and 999 characters.
    const std::string paths[] = {
        "../secret.txt",
        "cache/../../secret.txt",
        secret,
        "",
        "./x",
        "cache//x",
        "cache/",
        "..\\secret.txt",
        std::string("x\0y", 3),
        "x\ny",
        std::string(300, 'a'),
        std::string(1100, 'a').replace(100, 1, "/"),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE("'" + path.substr(0, 40) + "'");
        EXPECT_FALSE(PosixPersistentFiles::IsSafePath(path));
        std::string read = "before";
        auto r = files.Read(path, read);
        EXPECT_FALSE(r);
        // Several of these paths would fail anyway because nothing is there. The word "refused"
        // tells a rejected path from an ordinary file error.
        EXPECT_NE(r.error.find("refused"), std::string::npos) << r.error;
        EXPECT_EQ(read, "before");
        EXPECT_FALSE(files.Write(path, "overwritten"));
        EXPECT_FALSE(files.Remove(path));
        EXPECT_FALSE(files.Exists(path));
    }
    EXPECT_EQ(ReadBytes(top_ / "secret.txt"), "secret");
    EXPECT_EQ(Names(), (std::vector<std::string>{"cache"}));
    // Dots are fine inside a name: only a part that is exactly "." or ".." has a meaning of its
    // own, so "..x" and ".hidden" pass.
    for (const char* fine : {"x", "cache/x.xml", "a b/c-d_e.f~", "..x", "x..", ".hidden"}) {
        SCOPED_TRACE(fine);
        EXPECT_TRUE(PosixPersistentFiles::IsSafePath(fine));
    }
}

TEST_F(PosixPersistentFilesTest, FoldersAreMadeListedAndRemovedWithoutFollowingLinks) {
    PosixPersistentFiles files(root_);
    ASSERT_TRUE(files.CreateFolder("MoreApps/Thumbs"));
    EXPECT_TRUE(files.CreateFolder("MoreApps/Thumbs")) << "a folder that is there already";
    ASSERT_TRUE(files.Write("MoreApps/Thumbs/b.png", "b"));
    ASSERT_TRUE(files.Write("MoreApps/Thumbs/a.png", "a"));
    ASSERT_TRUE(files.Write("MoreApps/keep.txt", "k"));
    // A link inside the cache that points outside the folder.
    fs::create_symlink(top_ / "secret.txt", root_ / "MoreApps" / "Thumbs" / "link.png");
    // This link leads to the parent of the root. A recursive removal that followed it would delete
    // the secret and the data folder itself.
    fs::create_directory_symlink(top_, root_ / "MoreApps" / "Thumbs" / "up");

    std::vector<std::string> names;
    ASSERT_TRUE(files.ListFiles("MoreApps/Thumbs", names));
    // The links are left out, even the one that leads to a regular file, and the names are sorted
    // although b.png was written first.
    EXPECT_EQ(names, (std::vector<std::string>{"a.png", "b.png"}));
    ASSERT_TRUE(files.ListFolders("MoreApps", names));
    // The vector still held the two pictures, so each listing must replace what was there.
    EXPECT_EQ(names, (std::vector<std::string>{"Thumbs"}));
    ASSERT_TRUE(files.ListFiles("MoreApps", names));
    EXPECT_EQ(names, (std::vector<std::string>{"keep.txt"}));
    EXPECT_FALSE(files.ListFiles("Nothing", names));

    ASSERT_TRUE(files.RemoveFolder("MoreApps/Thumbs"));
    EXPECT_FALSE(fs::exists(root_ / "MoreApps" / "Thumbs"));
    EXPECT_TRUE(fs::exists(root_ / "MoreApps" / "keep.txt"));
    EXPECT_EQ(ReadBytes(top_ / "secret.txt"), "secret") << "the link's target outside stays";
    EXPECT_TRUE(files.RemoveFolder("MoreApps/Thumbs")) << "no folder: nothing to do";
    EXPECT_FALSE(files.RemoveFolder("MoreApps/keep.txt")) << "a file is no folder";

    // "MoreApps/../.." resolves to the folder above the root, and the empty path would mean the
    // root itself, so removing either would be far too much.
    for (const char* bad : {"../x", "/tmp/x", "MoreApps/../..", ""}) {
        EXPECT_FALSE(files.CreateFolder(bad)) << bad;
        EXPECT_FALSE(files.RemoveFolder(bad)) << bad;
        EXPECT_FALSE(files.ListFiles(bad, names)) << bad;
    }
    EXPECT_TRUE(fs::exists(top_ / "secret.txt"));
}

TEST_F(PosixPersistentFilesTest, WithoutARootFollowsThePersistentDataPath) {
    // The path is shared by the whole process, so it is put back before the contents are compared.
    // The writes use EXPECT because an ASSERT would return early and leave later tests with this
    // folder.
    const fs::path saved = engine::Application::PersistentDataPath();
    PosixPersistentFiles files;
    engine::Application::SetPersistentDataPath(root_);
    EXPECT_TRUE(files.Write("first.txt", "1"));
    // The same object must now write to the new place, which shows that the path is looked up at
    // each write and not kept from the first one.
    engine::Application::SetPersistentDataPath(root_ / "cache");
    EXPECT_TRUE(files.Write("second.txt", "2"));
    engine::Application::SetPersistentDataPath(saved);
    EXPECT_EQ(ReadBytes(root_ / "first.txt"), "1");
    EXPECT_EQ(ReadBytes(root_ / "cache" / "second.txt"), "2");
}

}  // namespace
