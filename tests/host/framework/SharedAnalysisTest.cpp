// What only a shared analysis has: working copies in a cache folder no one
// else controls, a server that can be unreachable or go away mid-save, a
// schema's lock against writers, study areas as tables. Runs against the
// throwaway cluster only (PostGIS.*), but for the reading of locations.
#include "AnalysisViews.h"
#include "PostgisCluster.h"
#include "Program.h"
#include "ScopedEnvironment.h"
#include "WorldTest.h"

#include "host/common/Paths.h"
#include "host/framework/AnalysisCheck.h"
#include "host/framework/GeoPackageDataAccess.h"
#include "host/framework/PostgisDatasetImport.h"
#include "host/gis/HostFeatureClass.h"
#include "host/gis/HostPolygon.h"
#include "host/gis/LayerJson.h"
#include "host/gis/PolygonUnion.h"

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tov::test {
namespace {

using nlohmann::json;

const char kWest[] = "--lonlat --extent=-74.9,40.2,-74.5,40.8";

// Stores a study area with the current-extent method, in this process.
void Store(const Analysis& analysis, const std::string& name) {
  UseScript("[" + NameTurn(name) + "]");
  ASSERT_TRUE(RunHostTask(analysis, kCurExtentTaskProgId).Stored()) << name;
}

// Stores a study area in an analysis opened for it, and saves.
void StoreAndSave(const TestWorld& world, const std::string& name) {
  AnalysisPtr analysis = world.Open();
  Store(*analysis, name);
  SaveAnalysis(*analysis);
}

std::string Extent(int i) {
  const double x = -74.9 + 0.1 * i;
  return "--lonlat --extent=" + std::to_string(x) + ",40.2," + std::to_string(x + 0.08) + ",40.8";
}

FeatureClassPtr ClassOf(const Analysis& analysis, const std::string& name) {
  auto layerFile = CreateAs<LayerFile>(kLayerFileProgId);
  layerFile->Open(analysis.dataManager->GetStudyAreaCatalog()->Item(name)->FilePath());
  auto layer = std::dynamic_pointer_cast<FeatureLayer>(layerFile->Layer());
  return layer ? layer->FeatureClass() : nullptr;
}

class SharedAnalysisTest : public ::testing::Test {
protected:
  void SetUp() override { TOV_REQUIRE_SHARED_WORLD(world); }
  TestWorld world;
};

TEST_F(SharedAnalysisTest, AnotherCopyOpensWhatWasStoredWhole) {
  ASSERT_EQ(RunTovana(world, std::string("setup extent --name Alpha ") + kWest).exitCode, 0);
  AnalysisPtr analysis = world.Open();
  ASSERT_TRUE(analysis->shared);
  EXPECT_TRUE(analysis->dataManager->GetStudyAreaCatalog()->Exists("Alpha"));
  EXPECT_EQ(AnalysisCheck::BrokenReason(*analysis, "Alpha"), "");
  const std::string mirror = analysis->folder;
  {
    // The mirror is taken: a second copy is private and goes with its analysis.
    AnalysisPtr second = world.Open();
    EXPECT_EQ(AnalysisCheck::BrokenReason(*second, "Alpha"), "");
    const std::string folder = second->folder;
    EXPECT_NE(folder, mirror);
    second.reset();
    EXPECT_FALSE(fs::exists(folder)) << "a private working copy outlived its analysis";
  }
  analysis.reset();
  EXPECT_TRUE(fs::exists(mirror + "/mirror.json")) << "the mirror was not kept";
}

// When the mirror is taken, another user's changes go in through a private
// copy; the next process in the mirror copies again only what they changed.
// A command that changes the mirror and ends without publishing leaves it to
// be made anew, as does a mirror whose record of itself is damaged.
TEST_F(SharedAnalysisTest, TheMirrorTakesOthersChangesAndIsMadeAnewWhenLeftChanged) {
  for (const char* name : {"Alpha", "Beta"}) StoreAndSave(world, name);
  auto layerFile = [](const Analysis& analysis, const std::string& name) {
    return ToNativePath(analysis.dataManager->GetStudyAreaCatalog()->Item(name)->FilePath());
  };
  auto stamp = [](const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
  };
  std::string mirror, alpha;
  {
    AnalysisPtr holder = world.Open();
    mirror = holder->folder;
    alpha = stamp(layerFile(*holder, "Alpha"));
    for (const std::string& command : {std::string("rename Beta Gamma"), "setup extent --name Delta " + Extent(3)}) {
      const ProgramRun run = RunTovana(world, command);
      ASSERT_EQ(run.exitCode, 0) << command << ": " << run.errors;
    }
  }
  {
    AnalysisPtr analysis = world.Open();
    ASSERT_EQ(analysis->folder, mirror);
    EXPECT_EQ(CatalogueNames(world), (std::vector<std::string>{"Alpha", "Gamma", "Delta"}));
    for (const char* name : {"Alpha", "Gamma", "Delta"}) EXPECT_EQ(AnalysisCheck::BrokenReason(*analysis, name), "") << name;
    EXPECT_EQ(stamp(layerFile(*analysis, "Alpha")), alpha) << "an unchanged study area was copied again";
    EXPECT_FALSE(analysis->dataManager->GetStudyAreaCatalog()->Exists("Beta"));
    // Changed here and never published.
    Store(*analysis, "Unsaved");
    WriteTextFile(layerFile(*analysis, "Alpha"), "not a layer file");
  }
  EXPECT_FALSE(fs::exists(mirror + "/mirror.json"));
  for (int round = 0; round < 2; ++round) {
    AnalysisPtr analysis = world.Open();
    ASSERT_EQ(analysis->folder, mirror);
    EXPECT_FALSE(analysis->dataManager->GetStudyAreaCatalog()->Exists("Unsaved")) << round;
    for (const char* name : {"Alpha", "Gamma", "Delta"}) EXPECT_EQ(AnalysisCheck::BrokenReason(*analysis, name), "") << name;
    analysis.reset();
    WriteTextFile(mirror + "/mirror.json", "{\"format\": 2, \"records\": {\"1\": {}}}");
  }
  EXPECT_EQ(ReadServer(world).problems, std::vector<std::string>{});
}

// A mirror no one wrote to since it was left is taken as it is, without a
// copy; a row written by anyone (here by hand, without the schema's lock)
// is pulled. One that published while another user wrote keeps their
// change too.
TEST_F(SharedAnalysisTest, TheMirrorIsTakenAsItIsUntilAnyoneWrites) {
  for (const char* name : {"Alpha", "Beta"}) StoreAndSave(world, name);
  auto inode = [](const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
  };
  std::string mirror;
  ino_t catalogue = 0;
  {
    AnalysisPtr analysis = world.Open();
    mirror = analysis->folder;
    catalogue = inode(mirror + "/analysis.sqlite");
  }
  {
    AnalysisPtr analysis = world.Open();
    ASSERT_EQ(analysis->folder, mirror);
    EXPECT_EQ(inode(mirror + "/analysis.sqlite"), catalogue) << "an unchanged analysis was copied again";
  }
  TestConnection()->Execute("UPDATE " + PgConnection::QuoteIdentifier(world.Schema()) +
                            ".study_areas SET name = 'Renamed' WHERE name = 'Beta'");
  EXPECT_EQ(CatalogueNames(world), (std::vector<std::string>{"Alpha", "Renamed"}));
  {
    AnalysisPtr holder = world.Open();
    ASSERT_EQ(holder->folder, mirror);
    ASSERT_EQ(RunTovana(world, "delete Renamed").exitCode, 0);
    Store(*holder, "Gamma");
    SaveAnalysis(*holder);
  }
  EXPECT_EQ(CatalogueNames(world), (std::vector<std::string>{"Alpha", "Gamma"}));
}

// A process that opened the analysis only to read it leaves its study
// areas' folders unread at the end, so the mirror is kept whatever it did to
// them; one that changes the analysis has them checked, and a changed
// mirror is copied anew.
TEST_F(SharedAnalysisTest, OnlyAProcessThatOpenedToReadLeavesTheStudyAreasUnchecked) {
  StoreAndSave(world, "Alpha");
  // A mirror copied anew is a new folder: a mark left in the old one is gone.
  auto mark = [](const AnalysisPtr& analysis) { WriteTextFile(analysis->folder + "/kept.mark", ""); };
  auto marked = [](const AnalysisPtr& analysis) { return fs::exists(analysis->folder + "/kept.mark"); };
  auto touchLayerFile = [](const AnalysisPtr& analysis) {
    const std::string path = ToNativePath(analysis->dataManager->GetStudyAreaCatalog()->Item("Alpha")->FilePath());
    WriteTextFile(path, ReadTextFile(path) + " ");
  };
  auto openToRead = [&] {
    return OpenAnalysis(world.AnalysisFolder(), "Test", world.DataRoot(), false, AnalysisOpening::WithoutMap);
  };
  {
    AnalysisPtr reader = openToRead();
    mark(reader);
    touchLayerFile(reader);
  }
  {
    AnalysisPtr next = world.Open();
    EXPECT_TRUE(marked(next)) << "what a reader left was copied again";
    touchLayerFile(next);
  }
  {
    AnalysisPtr after = world.Open();
    EXPECT_FALSE(marked(after)) << "a mirror changed by a writer was trusted";
    mark(after);
  }
  {
    AnalysisPtr reopened = openToRead();
    ASSERT_TRUE(marked(reopened));
    reopened->shared->SetOnlyReads(false);
    touchLayerFile(reopened);
  }
  EXPECT_FALSE(marked(world.Open())) << "a reader that went on to write was trusted";
}

TEST_F(SharedAnalysisTest, UnreachableServerAndMissingSchemaAreRefusedWithWhatToDo) {
  ProgramRun run = RunTovanaOn(world, "PG:host=/nonexistent-socket-folder dbname=tovana user=tovana schemas=x", "list");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Has(run.errors, "cannot be reached")) << run.errors;

  // Only a command that stores makes a missing schema; the others say how.
  for (const char* command : {"list", "show Alpha", "render --out x.png"}) {
    run = RunTovana(world, command);
    EXPECT_EQ(run.exitCode, 1) << command;
    EXPECT_TRUE(Has(run.errors, "does not exist") && Has(run.errors, "setup") && Has(run.errors, "CREATE SCHEMA"))
        << run.errors;
  }
  EXPECT_FALSE(world.AnalysisExists());
  EXPECT_EQ(RunTovana(world, std::string("setup extent --name Alpha ") + kWest).exitCode, 0);
  EXPECT_TRUE(world.AnalysisExists());
}

// A copy taken while other users delete and store: they wait for it, so it
// holds each study area whole or not at all. The writers start once the copy
// has read the catalogue, and the copy goes on only when each has finished or
// waits for it; without the copy's lock they finish in between, and the copy
// meets a deleted study area's record without its files and a new one's
// files without its record.
TEST_F(SharedAnalysisTest, ACopyTakenWhileOthersWriteIsOfOneMoment) {
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(RunTovana(world, "setup extent --name Old" + std::to_string(i) + " " + Extent(i)).exitCode, 0);
  const std::vector<std::string> writes = {"delete Old0", "setup extent --name New " + Extent(2)};
  std::vector<ProgramRun> runs(writes.size());
  std::vector<std::thread> writers;
  std::atomic<size_t> finished{0};
  auto watch = TestConnection();
  NoFailurePoint restore;
  SharedAnalysis::SetFailurePoint([&](const std::string& point, PgConnection&) {
    if (point != "copying" || !writers.empty()) return;
    for (size_t i = 0; i < writes.size(); ++i)
      writers.emplace_back([&, i] {
        runs[i] = RunTovana(world, writes[i], "writer" + std::to_string(i));
        ++finished;
      });
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < until) {
      // The writers' requests for this schema's lock that are not granted.
      const size_t waiting = std::stoul(
          watch
              ->Scalar("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted AND objsubid = 2 "
                       "AND objid::bigint = (hashtext($1)::bigint & 4294967295)",
                       {world.Schema()})
              .value_or("0"));
      if (finished + waiting >= writes.size()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  std::vector<std::string> copied, findings;
  try {
    AnalysisPtr reader = world.Open();
    CollectionPtr names = reader->dataManager->GetStudyAreaCatalog()->Names();
    for (long i = 1; i <= names->Count(); ++i) copied.push_back(names->Item(i).ToString());
    for (const AnalysisFinding& f : AnalysisCheck::Check(*reader)) findings.push_back(f.text);
  } catch (const std::exception& e) { // a HostError's text is its description
    ADD_FAILURE() << "the copy failed: " << e.what();
  }
  SharedAnalysis::SetFailurePoint(nullptr);
  for (auto& t : writers) t.join();
  ASSERT_EQ(writers.size(), writes.size());
  EXPECT_EQ(copied, (std::vector<std::string>{"Old0", "Old1"}));
  EXPECT_EQ(findings, std::vector<std::string>{});
  for (size_t i = 0; i < writes.size(); ++i) EXPECT_EQ(runs[i].exitCode, 0) << writes[i] << "\n" << runs[i].errors;
  const ServerView view = ReadServer(world);
  EXPECT_EQ(view.names, (std::vector<std::string>{"Old1", "New"}));
  EXPECT_EQ(view.problems, std::vector<std::string>{});
}

TEST_F(SharedAnalysisTest, ServerConnectionLostWhileStoringSavesNothingAndSaysSo) {
  StoreAndSave(world, "Before");
  NoFailurePoint restore;
  auto killer = TestConnection();
  for (const std::string point : {"locked", "document", "commit"}) {
    AnalysisPtr analysis = world.Open();
    Store(*analysis, "Lost");
    SharedAnalysis::SetFailurePoint([&](const std::string& at, PgConnection& db) {
      if (at == point) killer->Execute("SELECT pg_terminate_backend($1)", {std::to_string(db.BackendPid())});
    });
    const Raised lost = ErrorOf([&] { SaveAnalysis(*analysis); });
    EXPECT_TRUE(lost.raised && Has(lost.description, "connection to the server was lost") &&
                Has(lost.description, "Nothing"))
        << point << ": " << lost.description;
    SharedAnalysis::SetFailurePoint(nullptr);
    const ServerView view = ReadServer(world);
    EXPECT_EQ(view.names, std::vector<std::string>{"Before"}) << point;
    EXPECT_EQ(view.problems, std::vector<std::string>{}) << point;
  }
  // And the analysis takes the next one.
  StoreAndSave(world, "After");
  EXPECT_EQ(ReadServer(world).names, (std::vector<std::string>{"Before", "After"}));
}

TEST_F(SharedAnalysisTest, AChangedShapeReplacesItsTable) {
  double widthBefore = 0;
  StoreAndSave(world, "Moving");
  auto db = TestConnection();
  const std::string s = PgConnection::QuoteIdentifier(world.Schema()) + ".";
  const std::string tableBefore = db->Scalar("SELECT table_name FROM " + s + "record_tables").value_or("");
  {
    AnalysisPtr analysis = world.Open();
    {
      // Half as wide, written straight into the working copy's shapefile.
      FeatureClassPtr moving = ClassOf(*analysis, "Moving");
      const EnvelopePtr e = moving->Extent();
      widthBefore = e->Width();
      FeatureCursorPtr update = moving->Update(nullptr, false);
      FeaturePtr feature = update->NextFeature();
      feature->SetShape(Rectangle(e->XMin(), e->YMin(), e->XMin() + widthBefore / 2, e->YMax(), e->SpatialReference()));
      update->UpdateFeature(feature);
    }
    SaveAnalysis(*analysis);
  }
  const std::string tableAfter = db->Scalar("SELECT table_name FROM " + s + "record_tables").value_or("");
  EXPECT_NE(tableAfter, tableBefore);
  EXPECT_FALSE(db->Scalar("SELECT to_regclass($1)", {world.Schema() + "." + tableBefore}).has_value());
  AnalysisPtr copy = world.Open();
  EXPECT_NEAR(ClassOf(*copy, "Moving")->Extent()->Width(), widthBefore / 2, widthBefore * 1e-6);
  EXPECT_EQ(ReadServer(world).problems, std::vector<std::string>{});
}

// What a command changed reaches the server as its working copy holds it:
// a renamed study area's layer file (the mirror keeps only its digest), and
// the document as the save wrote it, also when the mirror is taken again.
TEST_F(SharedAnalysisTest, ALayerFileAndTheDocumentArePublishedAsWritten) {
  ASSERT_EQ(RunTovana(world, std::string("setup extent --name Alpha ") + kWest).exitCode, 0);
  for (const char* command : {"rename Alpha Beta", "rename Beta Gamma"}) {
    const ProgramRun run = RunTovana(world, command);
    ASSERT_EQ(run.exitCode, 0) << command << ": " << run.errors;
  }
  auto db = TestConnection();
  const std::string s = PgConnection::QuoteIdentifier(world.Schema()) + ".";
  const std::string layerFile = db->Scalar("SELECT content FROM " + s + "record_files").value_or("");
  EXPECT_EQ(json::parse(layerFile)["layer"]["name"], "Gamma");
  const std::string document = db->Scalar("SELECT content FROM " + s + "document WHERE id = 1").value_or("");
  EXPECT_EQ(LayerJson::Text(json::parse(document)), document) << "the document was not stored as a save writes it";
  EXPECT_EQ(ReadServer(world).documentNames, std::vector<std::string>{"Gamma"});
  AnalysisPtr copy = world.Open();
  EXPECT_EQ(AnalysisCheck::BrokenReason(*copy, "Gamma"), "");
  EXPECT_EQ(ReadServer(world).problems, std::vector<std::string>{});
}

TEST_F(SharedAnalysisTest, ASchemaMadeAgainDoesNotGetTheOldOnesStudyAreas) {
  double west = 0;
  for (const char* extent : {"--lonlat --extent=-74.9,40.2,-74.5,40.8", "--lonlat --extent=-73.9,40.2,-73.1,40.8"}) {
    // The same names again: study area 1 in table study_area_1_1.
    TestConnection()->Execute("DROP SCHEMA IF EXISTS " + PgConnection::QuoteIdentifier(world.Schema()) + " CASCADE");
    const ProgramRun run = RunTovana(world, std::string("setup extent --name Here ") + extent);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    AnalysisPtr copy = world.Open();
    const double width = ClassOf(*copy, "Here")->Extent()->Width();
    if (west == 0) west = width;
    else EXPECT_GT(width, west * 1.5) << "the first schema's shape came back";
  }
}

// A shared analysis's working copy and table cache live in the user's cache
// folder; one made first by someone else (a link, a folder others may write
// into) is refused, and nothing is pulled into it.
TEST(SharedCacheFolderTest, AWorkingCopyIsNeverMadeInACacheFolderSomeoneElseCouldControl) {
  TestWorld world;
  TOV_REQUIRE_SHARED_WORLD(world);
  ProgramRun run = RunTovana(world, "setup extent --name Alpha --lonlat --extent=-74.3,40.3,-73.8,40.9");
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const std::string cacheHome = world.Root() + "/cache", cache = cacheHome + "/tovana";
  tov::testing::ScopedEnvironment variable("XDG_CACHE_HOME", cacheHome);
  fs::create_directories(cacheHome);
  fs::create_directory(world.Root() + "/theirs");
  fs::create_directory_symlink(world.Root() + "/theirs", cache);
  run = RunTovana(world, "list");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Has(run.errors, "The cache folder " + cache + " is a symbolic link")) << run.errors;
  EXPECT_TRUE(fs::is_empty(world.Root() + "/theirs"));

  fs::remove(cache);
  fs::create_directory(cache);
  chmod(cache.c_str(), 0777);
  run = RunTovana(world, "list");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Has(run.errors, "The cache folder " + cache + " has mode 0777")) << run.errors;
  EXPECT_TRUE(fs::is_empty(cache));

  // A private folder of the user's own: the working copies go there.
  chmod(cache.c_str(), 0700);
  run = RunTovana(world, "list");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(Has(run.output, "Alpha")) << run.output;
  EXPECT_TRUE(fs::is_directory(cache + "/shared"));
}

// Reading where a shared analysis is; no database needed. URI and keyword
// forms give the schema apart and hide the password; only database locations
// are shared; malformed text is refused with the reason.
TEST(SharedLocationTest, LocationsGiveTheSchemaApartHideThePasswordOrAreRefused) {
  const SharedLocation uri =
      SharedAnalysis::ParseLocation("postgresql://ann:s3cret@db.example.com:5433/gis?schema=team1&sslmode=require");
  EXPECT_EQ(uri.schema, "team1");
  EXPECT_EQ(uri.conninfo, "postgresql://ann:s3cret@db.example.com:5433/gis?sslmode=require");
  EXPECT_EQ(uri.shown.find("s3cret"), std::string::npos) << uri.shown;

  const SharedLocation gdal =
      SharedAnalysis::ParseLocation("PG:host=/tmp/x dbname=tovana user=tovana password='p w' schemas=team2,public");
  EXPECT_EQ(gdal.schema, "team2");
  EXPECT_EQ(gdal.conninfo, "host=/tmp/x dbname=tovana user=tovana password='p w'");
  EXPECT_EQ(gdal.shown.find("p w"), std::string::npos) << gdal.shown;

  EXPECT_EQ(SharedAnalysis::ParseLocation("PG:dbname=x active_schema=t3 tables=a").schema, "t3");
  EXPECT_EQ(SharedAnalysis::ParseLocation("PG:dbname=x active_schema=t3 tables=a").conninfo, "dbname=x");
  EXPECT_EQ(SharedAnalysis::ParseLocation("postgres://h/db?schema=Team%20Four").schema, "Team Four");
  EXPECT_EQ(SharedAnalysis::ParseLocation("postgres://h/db").schema, "public");

  for (const char* shared : {"PG:dbname=x", "pg:dbname=x", "POSTGRESQL://h/db"})
    EXPECT_TRUE(SharedAnalysis::IsLocation(shared)) << shared;
  for (const char* folder : {"/home/ann/analysis", "postgresql-notes", "analysis"})
    EXPECT_FALSE(SharedAnalysis::IsLocation(folder)) << folder;

  for (const char* text : {"PG:host='unclosed", "PG:dbname", "PG:dbname=x schema=" /* 64 bytes: */
                           "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}) {
    const std::string why = ErrorOf([&] { SharedAnalysis::ParseLocation(text); }).description;
    EXPECT_TRUE(Has(why, "cannot be used")) << text << ": " << why;
  }
}

} // namespace
} // namespace tov::test
