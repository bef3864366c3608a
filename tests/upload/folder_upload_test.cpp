// Uploads to a local folder: only changed files go, dry runs change nothing,
// deletions touch only files sent earlier, and cancelling keeps a correct
// record of what arrived.
#include "UploadTestSupport.h"

#include "libs/webpost/upload/Destination.h"
#include "libs/webpost/upload/UploadState.h"

#include <gtest/gtest.h>

using namespace uploadtest;
using namespace vlr::upload;
using Files = std::vector<std::string>;

namespace {

TEST(FolderUpload, SendsEverythingOnceThenOnlyWhatChanged) {
    Site site;
    site.put("index.html", "<p>home</p>");
    site.put("css/site.css", "body{}");
    site.put("img/logo.gif", std::string("GIF89a\0\1", 8));
    RecordingObserver first;
    UploadResult r = Upload(FolderRequest(site), first);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.sent, 3);
    EXPECT_EQ(Summary(r), "3 files sent, 0 unchanged");
    EXPECT_EQ(FilesUnder(site.dest()), (Files{"css/site.css", "img/logo.gif", "index.html"}));
    EXPECT_EQ(ReadFile(site.dest("img/logo.gif")), std::string("GIF89a\0\1", 8));

    RecordingObserver second;
    r = Upload(FolderRequest(site), second);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(Summary(r), "0 files sent, 3 unchanged");
    EXPECT_TRUE(second.started.empty());

    site.put("css/site.css", "body{color:red}");
    RecordingObserver third;
    r = Upload(FolderRequest(site), third);
    EXPECT_EQ(Summary(r), "1 files sent, 2 unchanged");
    EXPECT_EQ(third.finished, Files{"css/site.css"});
    EXPECT_EQ(ReadFile(site.dest("css/site.css")), "body{color:red}");
    // No temporary names are left behind.
    EXPECT_EQ(FilesUnder(site.dest()).size(), 3u);
}

TEST(FolderUpload, DryRunListsTheChangesAndTouchesNothing) {
    Site site;
    site.put("a.html", "a");
    site.put("b.html", "b");
    RecordingObserver o;
    ASSERT_TRUE(Upload(FolderRequest(site), o).ok());
    site.put("b.html", "b2");
    site.put("c.html", "c");
    UploadPlan plan = PlanUpload(FolderRequest(site));
    ASSERT_TRUE(plan.ok()) << plan.error;
    EXPECT_EQ(plan.toSend, 2);
    EXPECT_EQ(plan.unchanged, 1);
    EXPECT_EQ(plan.files[0].path, "b.html");
    EXPECT_EQ(plan.files[1].path, "c.html");
    EXPECT_EQ(plan.bytesToSend, 3u);
    EXPECT_EQ(ReadFile(site.dest("b.html")), "b");
    EXPECT_FALSE(Exists(site.dest("c.html")));
}

TEST(FolderUpload, DeletesOnlyFilesItSentThatAreGoneLocallyAndOnlyWhenAsked) {
    Site site;
    site.put("keep.html", "k");
    site.put("old.html", "o");
    RecordingObserver o;
    ASSERT_TRUE(Upload(FolderRequest(site), o).ok());
    WriteFile(site.dest("someone-elses.txt"), "x");
    std::filesystem::remove(site.out("old.html"));

    UploadRequest request = FolderRequest(site);
    EXPECT_EQ(PlanUpload(request).toDelete, 0);
    request.deleteRemoved = true;
    UploadPlan plan = PlanUpload(request);
    ASSERT_EQ(plan.toDelete, 1);
    EXPECT_EQ(plan.files.back().path, "old.html");
    EXPECT_EQ(plan.files.back().action, FileAction::Delete);

    RecordingObserver d;
    UploadResult r = Upload(request, d);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(Summary(r), "0 files sent, 1 unchanged, 1 deleted");
    EXPECT_EQ(FilesUnder(site.dest()), (Files{"keep.html", "someone-elses.txt"}));
    // Forgotten once deleted: nothing to delete the next time.
    EXPECT_EQ(PlanUpload(request).toDelete, 0);
}

TEST(FolderUpload, DamagedOrHostileRecordsNeverLeadOutsideTheDestination) {
    Site site;
    site.put("index.html", "i");
    RecordingObserver o;
    ASSERT_TRUE(Upload(FolderRequest(site), o).ok());
    WriteFile(site.root() + "precious.txt", "keep me");
    const std::string hash(64, 'a');
    const Files stores = FilesUnder(site.state());
    std::string storeFile;
    for (const std::string& f : stores)
        if (f.rfind("sent-", 0) == 0)
            storeFile = site.state() + f;
    ASSERT_FALSE(storeFile.empty());
    WriteFile(storeFile, ReadFile(storeFile) + hash + "  ../precious.txt\n" + hash + "  /etc/hostname\n" + hash +
                             "  a/./b\nnot a line\n" + hash + "  gone.html\n");
    UploadRequest request = FolderRequest(site);
    request.deleteRemoved = true;
    UploadPlan plan = PlanUpload(request);
    ASSERT_EQ(plan.toDelete, 1);
    EXPECT_EQ(plan.files.back().path, "gone.html");
    RecordingObserver d;
    EXPECT_TRUE(Upload(request, d).ok());
    EXPECT_EQ(ReadFile(site.root() + "precious.txt"), "keep me");
}

TEST(FolderUpload, CancelStopsCleanlyAndTheNextRunSendsOnlyTheRest) {
    Site site;
    site.put("a.html", "a");
    site.put("b.bin", std::string(300000, 'b'));
    site.put("c.html", "c");
    RecordingObserver o;
    // Cancelled in the middle of the second file.
    o.onBytes = [&](std::uint64_t done) {
        if (done > 0 && done < 300000 && o.finished.size() == 1)
            o.cancel = true;
    };
    UploadResult r = Upload(FolderRequest(site), o);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(r.sent, 1);
    EXPECT_EQ(FilesUnder(site.dest()), Files{"a.html"});

    RecordingObserver again;
    r = Upload(FolderRequest(site), again);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(again.finished, (Files{"b.bin", "c.html"}));
    EXPECT_EQ(ReadFile(site.dest("b.bin")).size(), 300000u);
}

TEST(FolderUpload, AFileThatCannotArriveIsNotRecordedAndStopsTheRun) {
    Site site;
    site.put("a.html", "a");
    site.put("sub/b.html", "b");
    site.put("z.html", "z");
    // "sub" cannot become a folder at the destination.
    WriteFile(site.dest("sub"), "a file in the way");
    RecordingObserver o;
    UploadResult r = Upload(FolderRequest(site), o);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("sub/b.html"), std::string::npos) << r.error;
    EXPECT_EQ(o.failed, Files{"sub/b.html"});
    std::filesystem::remove(site.dest("sub"));
    RecordingObserver again;
    r = Upload(FolderRequest(site), again);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(again.finished, (Files{"sub/b.html", "z.html"}));
}

TEST(FolderUpload, RefusesADestinationInsideTheUploadedFolderAndAMissingFolder) {
    Site site;
    site.put("a.html", "a");
    UploadRequest request = FolderRequest(site);
    request.destination = *ParseDestination(site.out("mirror"));
    EXPECT_FALSE(PlanUpload(request).ok());
    request = FolderRequest(site);
    request.localFolder = site.root() + "nothing-here";
    EXPECT_NE(PlanUpload(request).error.find("does not exist"), std::string::npos);
}

TEST(UploadDestination, ParsesFoldersAndServerAddressesAndKeepsPasswordsOutOfTheLocation) {
    std::string error;
    auto d = ParseDestination("FTP://alice:s%3Acret@Example.ORG:2121/www", &error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->kind, DestinationKind::Ftp);
    EXPECT_EQ(d->location, "ftp://example.org:2121/www/");
    EXPECT_EQ(d->user, "alice");
    EXPECT_EQ(d->password, "s:cret");
    EXPECT_EQ(ParseDestination("sftp://host/~/site/")->kind, DestinationKind::Sftp);
    EXPECT_EQ(ParseDestination("ftps://host")->location, "ftps://host/");
    EXPECT_EQ(ParseDestination("ftpes://host/x")->kind, DestinationKind::FtpExplicitTls);
    EXPECT_TRUE(ParseDestination("/srv/www")->isFolder());
    EXPECT_EQ(ParseDestination("file:///srv/www/")->location, "/srv/www/");
    EXPECT_FALSE(ParseDestination("http://example.org/", &error));
    EXPECT_NE(error.find("http://"), std::string::npos);
    EXPECT_FALSE(ParseDestination("ftp:///nohost"));
    EXPECT_FALSE(ParseDestination("  "));
    EXPECT_FALSE(ParseDestination("ftp://host/a\nb"));
}

TEST(UploadState, RemembersDestinationsMostRecentFirstWithoutPasswords) {
    Site site;
    ASSERT_TRUE(RememberDestination(site.state(), {"ftp://a/", "ann", "/x", false}));
    ASSERT_TRUE(RememberDestination(site.state(), {"/srv/b/", "", "/y", true}));
    ASSERT_TRUE(RememberDestination(site.state(), {"ftp://a/", "ann", "/z", false}));
    auto list = LoadDestinations(site.state());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].location, "ftp://a/");
    EXPECT_EQ(list[0].localFolder, "/z");
    EXPECT_EQ(list[1].location, "/srv/b/");
    EXPECT_TRUE(list[1].deleteRemoved);
    EXPECT_FALSE(RememberDestination(site.state(), {"ftp://a/", "bad\tuser", "", false}));
    EXPECT_TRUE(LoadDestinations(site.root() + "none/").empty());
}

}  // namespace
