// The folder walk: order, what it leaves out, links, FIFOs, odd names, batches and cancelling.
#include "walk/FolderWalk.h"

#include "platform/Exceptions.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds small trees in temporary folders, walks them and compares the result with an expected
// list. Paths reduces a listing to its file paths in the order the walk gave them, so one
// comparison checks the order, what is listed and what is left out. The paths are relative to the
// walked root. ListFolder returns files and problems together; the batch test also drives
// TFolderWalk itself, whose callback receives the files in pieces. Each test makes its own
// TTempDir, so no tree carries over into another test.
std::vector<std::string> Paths(const TFolderListing& listing)
{
    std::vector<std::string> paths;
    for (const TFolderFile& file : listing.files) {
        paths.push_back(file.path);
    }
    return paths;
}

TEST(FolderWalk, OrderAndKinds)
{
    const TTempDir dir;
    // The mixed case tells folding from byte order: by bytes Z.lfm would come before b.pas, here
    // it comes last. x.groupprojx must be missing from the list, as an extension has to match
    // whole and not just at its beginning.
    for (const char* name :
         {"b.pas", "A.dfm", "c.inc", "p.dpr", "Z.lfm", "x.txt", "noext", "u.PP", "p.lpi", "G.groupproj", "x.groupprojx"}) {
        dir.Write(name, "");
    }
    std::filesystem::create_directories(dir / "sub/inner");
    std::filesystem::create_directories(dir / "Alpha");
    dir.Write("sub/inner/i.pas", "");
    dir.Write("sub/s.pas", "");
    dir.Write("Alpha/a.pas", "");
    const TFolderListing listing = ListFolder(dir.Path().string());
    // Folders first, depth first, then the files; names without regard to case.
    const std::vector<std::string> expected = {"Alpha/a.pas", "sub/inner/i.pas", "sub/s.pas", "A.dfm",
                                               "b.pas",       "c.inc",           "G.groupproj", "p.dpr",
                                               "p.lpi",       "u.PP",            "Z.lfm"};
    EXPECT_EQ(Paths(listing), expected);
    // Three files from folders come first, so A.dfm has index 3, c.inc 5, G.groupproj 6, p.dpr 7
    // and u.PP 9. The last one shows that the case of an extension does not matter for the kind.
    EXPECT_EQ(listing.files[3].kind, TProjectEntryKind::pekForm);
    EXPECT_EQ(listing.files[5].kind, TProjectEntryKind::pekInclude);
    EXPECT_EQ(listing.files[6].kind, TProjectEntryKind::pekProject);
    EXPECT_EQ(listing.files[7].kind, TProjectEntryKind::pekProject);
    EXPECT_EQ(listing.files[9].kind, TProjectEntryKind::pekUnit);
    EXPECT_TRUE(listing.problems.empty());
}

TEST(FolderWalk, SkipsHiddenAndVersionControlFolders)
{
    const TTempDir dir;
    // cvs2 is the counterpart to CVS: its unit must be listed, so the name counts as a whole and
    // not as a prefix.
    for (const char* folder : {".git", ".svn", ".hidden", "CVS", "cvs2"}) {
        std::filesystem::create_directories(dir / folder);
        dir.Write(std::string(folder) + "/u.pas", "");
    }
    dir.Write(".dot.pas", ""); // hidden files are listed, as git lists them
    EXPECT_EQ(Paths(ListFolder(dir.Path().string())), (std::vector<std::string>{"cvs2/u.pas", ".dot.pas"}));
}

// Links to folders are not followed (so a loop cannot catch the walk); a link to a
// file is listed; FIFOs, sockets and dangling links are left alone, never opened.
TEST(FolderWalk, LinksFifosAndSockets)
{
    const TTempDir dir;
    std::filesystem::create_directories(dir / "real");
    dir.Write("real/r.pas", "");
    std::filesystem::create_directory_symlink(dir / "real", dir / "linked");
    std::filesystem::create_directory_symlink(dir.Path(), dir / "real/loop");
    std::filesystem::create_symlink(dir / "real/r.pas", dir / "alias.pas");
    std::filesystem::create_symlink(dir / "gone.pas", dir / "dangling.pas");
    // Named like a unit but leading to a folder: what the link points to decides, not the
    // extension.
    std::filesystem::create_symlink(dir / "real", dir / "folder.pas");
    ASSERT_EQ(::mkfifo((dir / "pipe.pas").c_str(), 0600), 0);
    TestFiles::MakeSocket(dir / "sock.pas");
    const TFolderListing listing = ListFolder(dir.Path().string());
    EXPECT_EQ(Paths(listing), (std::vector<std::string>{"real/r.pas", "alias.pas"}));
    EXPECT_TRUE(listing.problems.empty());
}

TEST(FolderWalk, NamesThatAreNoUtf8StayBytes)
{
    const TTempDir dir;
    // The literal is split because a hex escape takes in every hex digit that follows; unsplit,
    // the e would become part of \xDF.
    const std::string name = "Gr\xF6\xDF" "e.pas"; // Windows-1252
    dir.Write(name, "");
    std::filesystem::create_directories(dir / "\xE4");
    dir.Write("\xE4/x.pas", "");
    EXPECT_EQ(Paths(ListFolder(dir.Path().string())), (std::vector<std::string>{"\xE4/x.pas", name}));
}

TEST(FolderWalk, ProblemsAreRecordedAndTheWalkGoesOn)
{
    const TTempDir dir;
    std::filesystem::create_directories(dir / "a/b/c");
    dir.Write("a/b/c/deep.pas", "");
    dir.Write("a/top.pas", "");
    TFolderWalkOptions options;
    // Depth counts from the root's own folders: a is 1, a/b is 2 and still read, a/b/c would be 3.
    // It is recorded with ELOOP and deep.pas stays unseen.
    options.maxDepth = 2;
    const TFolderListing listing = ListFolder(dir.Path().string(), options);
    EXPECT_EQ(Paths(listing), (std::vector<std::string>{"a/top.pas"}));
    ASSERT_EQ(listing.problems.size(), 1u);
    EXPECT_EQ(listing.problems[0].path, "a/b/c");
    EXPECT_EQ(listing.problems[0].error, ELOOP);

    if (::geteuid() != 0) { // root reads every folder
        std::filesystem::create_directories(dir / "locked");
        dir.Write("locked/l.pas", "");
        std::filesystem::permissions(dir / "locked", std::filesystem::perms::none);
        // Walked with default options, so a/b/c is within the limit again and the locked folder is
        // the single problem.
        const TFolderListing locked = ListFolder(dir.Path().string());
        // Restored before the checks, since a failing ASSERT_EQ leaves the test at once and the
        // folder could then not be emptied without its permissions.
        std::filesystem::permissions(dir / "locked", std::filesystem::perms::owner_all);
        ASSERT_EQ(locked.problems.size(), 1u);
        EXPECT_EQ(locked.problems[0].path, "locked");
        EXPECT_EQ(locked.problems[0].error, EACCES);
    }
}

TEST(FolderWalk, RootThatIsNoFolder)
{
    const TTempDir dir;
    const std::string file = dir.Write("f.pas", "");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    for (const std::string& root : {file, (dir / "fifo").string(), (dir / "none").string()}) {
        EXPECT_THROW(ListFolder(root), EInOutError) << root;
    }
}

TEST(FolderWalk, BatchesAndCancel)
{
    const TTempDir dir;
    for (int folder = 0; folder < 5; ++folder) {
        std::filesystem::create_directories(dir / ("f" + std::to_string(folder)));
        for (int i = 0; i < 7; ++i) {
            dir.Write("f" + std::to_string(folder) + "/u" + std::to_string(i) + ".pas", "");
        }
    }
    TFolderWalkOptions options;
    options.batchSize = 4;
    std::vector<std::size_t> sizes;
    std::vector<std::string> batched;
    TFolderWalk walk(options);
    walk.Run(dir.Path().string(), [&](std::span<const TFolderFile> files) {
        sizes.push_back(files.size());
        for (const TFolderFile& file : files) {
            batched.push_back(file.path);
        }
    });
    // Five folders of seven files make 35, which is eight batches of 4 and a rest of 3. Batches
    // run across folders: the second one holds the last three files of f0 and the first of f1.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{4, 4, 4, 4, 4, 4, 4, 4, 3}));
    EXPECT_EQ(batched, Paths(ListFolder(dir.Path().string()))); // batches change nothing but the pieces

    // Cancelled from the first batch on: the walk stops at the next folder.
    std::stop_source cancel;
    options.stop = cancel.get_token();
    TFolderWalk cancelled(options);
    std::size_t seen = 0;
    cancelled.Run(dir.Path().string(), [&](std::span<const TFolderFile> files) {
        seen += files.size();
        cancel.request_stop();
    });
    EXPECT_TRUE(cancelled.Cancelled());
    // Only an upper bound, 35 files; how many still arrive after the stop request is left open.
    EXPECT_LT(seen, batched.size());
}

TEST(FolderWalk, IgnoreFilesCanBeSwitchedOff)
{
    const TTempDir dir;
    dir.Write(".gitignore", "*.inc\n");
    dir.Write("a.inc", "");
    // No git init here: the ignore file counts outside a repository too, and by default.
    EXPECT_TRUE(ListFolder(dir.Path().string()).files.empty());
    TFolderWalkOptions options;
    options.gitIgnore = false;
    EXPECT_EQ(Paths(ListFolder(dir.Path().string(), options)), (std::vector<std::string>{"a.inc"}));
}

} // namespace
