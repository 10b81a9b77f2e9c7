// What needs a database: what only a shared analysis has (working copies in
// a cache folder no one else controls, a server that can be unreachable or go
// away mid-save, a schema's lock against writers, study areas as tables), and
// data sets whose layers are PostGIS tables. Runs against the throwaway
// cluster only (PostGIS.*), but for the reading of locations.
#include "AnalysisViews.h"
#include "Errors.h"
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
#include "host/gis/PolygonUnion.h"

#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <chrono>
#include <thread>

namespace tov::test {
namespace {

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
  const std::string folder = analysis->folder;
  EXPECT_TRUE(fs::exists(folder));
  analysis.reset();
  EXPECT_FALSE(fs::exists(folder)) << "the working copy outlived its analysis";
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

// Reading where a shared analysis is; no database needed.
TEST(SharedLocationTest, UriAndKeywordFormsGiveTheSchemaApartAndHideThePassword) {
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
}

TEST(SharedLocationTest, OnlyDatabaseLocationsAreShared) {
  for (const char* shared : {"PG:dbname=x", "pg:dbname=x", "POSTGRESQL://h/db"})
    EXPECT_TRUE(SharedAnalysis::IsLocation(shared)) << shared;
  for (const char* folder : {"/home/ann/analysis", "postgresql-notes", "analysis"})
    EXPECT_FALSE(SharedAnalysis::IsLocation(folder)) << folder;
}

TEST(SharedLocationTest, MalformedTextIsRefusedWithTheReason) {
  for (const char* text : {"PG:host='unclosed", "PG:dbname", "PG:dbname=x schema=" /* 64 bytes: */
                           "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}) {
    const std::string why = ErrorOf([&] { SharedAnalysis::ParseLocation(text); }).description;
    EXPECT_TRUE(Has(why, "cannot be used")) << text << ": " << why;
  }
}

// A data set whose layers are tables of a PostGIS database: its import, where
// clauses and field lists answered by the server, unions where the data is,
// and a database that cannot be used.
class PostgisDataTest : public WorldTest {
protected:
  void SetUp() override {
    if (!PostgisConnection()) GTEST_SKIP() << "runs in the database run (PostGIS.*) with its cluster";
  }

  // The regions of the world's data set as the host's data access opens them.
  std::shared_ptr<HostFeatureClass> Regions() {
    world->Publish();
    m_access = std::make_unique<GeoPackageDataAccess>(JsonDataset::LoadAll(world->DataRoot()),
                                                      [] { return std::string("Test"); });
    auto regions = std::dynamic_pointer_cast<HostFeatureClass>(m_access->OpenOrFail("Regions", "Test"));
    EXPECT_TRUE(regions && regions->IsPostgis());
    return regions;
  }

  // The union of the shapes the enumerator gives, with how it was made.
  static std::pair<double, UnionMethod> Unite(const GeometryEnumeratorPtr& shapes, const char* site) {
    tov::testing::ScopedEnvironment variable(kUnionSiteVariable, site);
    auto polygon = std::make_shared<HostPolygon>();
    const UnionMethod method = polygon->ConstructUnionReportingMethod(shapes);
    return {polygon->Area(), method};
  }

  // A GeoPackage data set of that name: a copy of the world's before it
  // was published; returns its description.
  nlohmann::json PlainCopy(const std::string& name) {
    const std::string folder = world->DataRoot() + "/" + name;
    fs::create_directories(folder);
    fs::copy_file(world->DatasetFolder() + "/test.gpkg", folder + "/test.gpkg");
    auto description = nlohmann::json::parse(ReadTextFile(world->DatasetFolder() + "/dataset.json"));
    description["name"] = name;
    description.erase("postgis");
    description["geopackage"] = "test.gpkg";
    std::ofstream(folder + "/dataset.json") << description.dump();
    return description;
  }

  std::unique_ptr<GeoPackageDataAccess> m_access;
};

TEST_F(PostgisDataTest, ImportCopiesEveryLayerWithASpatialIndexAndReplacesItWhenRepeated) {
  // A GeoPackage data set of its own name, so that its schema is this test's.
  const std::string name = "Imp" + fs::path(world->Root()).filename().string();
  const std::string folder = world->DataRoot() + "/" + name;
  const nlohmann::json description = PlainCopy(name);

  const std::string schema = PostgisDatasetImport::SchemaFor(name);
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(TovanaWith("datasets import --postgis '" + *PostgisConnection() + "' " + name), 0) << errors;
    EXPECT_NE(output.find(schema + ".regions: 2 rows"), std::string::npos) << output;
  }
  const auto copy = nlohmann::json::parse(ReadTextFile(folder + "-postgis/dataset.json"));
  EXPECT_EQ(copy.at("name"), name + "-postgis");
  EXPECT_EQ(copy.at("postgis"), *PostgisConnection() + " schemas=" + schema);
  EXPECT_FALSE(copy.contains("geopackage"));
  EXPECT_EQ(copy.at("tasks"), description.at("tasks"));

  ASSERT_EQ(TovanaWith("datasets"), 0) << errors;
  EXPECT_NE(output.find(name + "-postgis\tPG:"), std::string::npos) << output;
  EXPECT_NE(output.find("  Regions (regions): 2 features"), std::string::npos) << output;

  GeoPackageDataAccess access(JsonDataset::LoadAll(world->DataRoot()), [] { return std::string(); });
  FeatureClassPtr regions = access.OpenOrFail("Regions", name + "-postgis");
  EXPECT_TRUE(regions->HasSpatialIndex());
  PostgisDatasetImport::DropSchema(*PostgisConnection(), schema);
}

TEST_F(PostgisDataTest, WhereClausesAndFieldListsAreAnsweredByTheServer) {
  // West and East side by side (as every test world has), and one whose name
  // holds apostrophes, apart from them.
  AddRegion(*world, "O'Brien's", -70.0, 40.0, -69.0, 41.0);
  auto regions = Regions();
  ASSERT_TRUE(regions);

  // position() is the server's own SQL; a name with apostrophes is one name.
  FeatureCursorPtr cursor =
      m_access->SearchLayer("Regions", false, "NAME", "position('Brien' in NAME) > 0 AND NAME = 'O''Brien''s'", "Test");
  ASSERT_TRUE(cursor);
  FeaturePtr found = cursor->NextFeature();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Value(regions->FindField("NAME")).ToString(), "O'Brien's");
  EXPECT_FALSE(found->Shape() && !found->Shape()->IsEmpty()) << "the shape was not asked for";
  EXPECT_FALSE(cursor->NextFeature());

  cursor = m_access->SearchLayer("Regions", false, "Shape, NAME", "NAME = 'West'", "Test");
  ASSERT_TRUE(cursor);
  found = cursor->NextFeature();
  ASSERT_TRUE(found && found->Shape());
  EXPECT_FALSE(found->Shape()->IsEmpty());

  // A condition the server refuses is no cursor, not a crash.
  EXPECT_FALSE(m_access->SearchLayer("Regions", false, "", "NO_SUCH_FIELD = 1", "Test"));
  auto filter = CreateAs<QueryFilter>(kQueryFilterProgId);
  filter->SetWhereClause("NAME = 'East' OR NAME = 'West'");
  EXPECT_EQ(regions->FeatureCount(filter), 2);
}

TEST_F(PostgisDataTest, TheServersUnionCoversWhatTheHostsDoes) {
  AddRegion(*world, "O'Brien's", -70.0, 40.0, -69.0, 41.0);
  // Two unit squares overlapping by half of each.
  WritePolygons(*world, "blobs", {},
                {{Rectangle(-80, 30, -79, 31, Geographic(4269)), {}},
                 {Rectangle(-79.5, 30, -78.5, 31, Geographic(4269)), {}}});
  auto regions = Regions();
  ASSERT_TRUE(regions);
  auto filter = CreateAs<QueryFilter>(kQueryFilterProgId);
  filter->SetWhereClause("NAME <> 'O''Brien''s'");
  auto shapesOf = [](const QueryFilterPtr& filter, const ObjectPtr& source) {
    auto shapes = CreateAs<GeometryEnumerator>(kGeometryEnumeratorProgId);
    shapes->BindGeometrySource(filter, source);
    return shapes;
  };
  const GeometryEnumeratorPtr whole = shapesOf(nullptr, regions), some = shapesOf(filter, regions);
  const GeometryEnumeratorPtr selected =
      shapesOf(nullptr, regions->Select(filter, selectionTypeIDSet, selectionOptionNormal, nullptr));

  // Two 1 x 1.5 degree rectangles side by side, and a 1 x 1 one apart.
  const std::pair<GeometryEnumeratorPtr, double> cases[] = {{whole, 4.0}, {some, 3.0}, {selected, 3.0}};
  for (const auto& [shapes, area] : cases) {
    const auto [serverArea, serverMethod] = Unite(shapes, "server");
    const auto [localArea, localMethod] = Unite(shapes, "local");
    EXPECT_EQ(serverMethod, UnionMethod::Server);
    EXPECT_NE(localMethod, UnionMethod::Server);
    EXPECT_NEAR(serverArea, area, 1e-9);
    EXPECT_NEAR(localArea, area, 1e-9);
  }
  // Left to choose, the host unites shapes that only share edges itself,
  // and lets the server unite overlapping ones.
  EXPECT_EQ(Unite(whole, "").second, UnionMethod::Coverage);
  const auto [blobsArea, blobsMethod] = Unite(shapesOf(nullptr, m_access->OpenOrFail("blobs", "Test")), "");
  EXPECT_EQ(blobsMethod, UnionMethod::Server);
  EXPECT_NEAR(blobsArea, 1.5, 1e-9);

  // Streamed to the host: counted by the server, read once each.
  EXPECT_EQ(some->Count(), 2);
  long read = 0;
  some->Reset();
  while (some->Next()) ++read;
  EXPECT_EQ(read, 2);
}

// A reference layer read from the database has no file to look for: the
// analysis check finds it present, and the map draws it.
TEST_F(PostgisDataTest, TheCheckAndTheMapFindTheDatabaseLayers) {
  ASSERT_EQ(Tovana("setup extent --name Harbour"), 0) << errors;
  EXPECT_EQ(FocusLayers().back().at("source").at("format"), "postgis");
  EXPECT_EQ(Tovana("check"), 0) << output << errors;
  EXPECT_NE(output.find("is consistent"), std::string::npos) << output;
  EXPECT_EQ(Tovana("render --out '" + world->Root() + "/map.png'"), 0) << errors;
  EXPECT_EQ(errors.find("Regions"), std::string::npos) << errors;
}

TEST_F(PostgisDataTest, ADatabaseThatCannotBeUsedIsToldWithExitStatusOne) {
  const std::string connection = *PostgisConnection();
  auto writeDataset = [this](const std::string& name, const std::string& postgis, const std::string& source) {
    const std::string folder = world->DataRoot() + "/" + name;
    fs::create_directories(folder);
    const nlohmann::json layer = {{"name", "Regions"}, {"sourceName", source}, {"reference", true}};
    std::ofstream(folder + "/dataset.json")
        << nlohmann::json{{"name", name}, {"postgis", postgis}, {"layers", nlohmann::json::array({layer})}}.dump();
  };
  writeDataset("Unreachable", "PG:host=" + world->Root() + "/no-server dbname=tovana user=tovana", "regions");
  writeDataset("NoSchema", connection + " schemas=no_such_schema_here", "regions");
  writeDataset("NoTable", connection + " schemas=public", "no_such_table_here");
  const std::pair<const char*, const char*> cases[] = {{"Unreachable", "cannot be opened"},
                                                       {"NoSchema", "The schema \"no_such_schema_here\" does not exist"},
                                                       {"NoTable", "there is no table \"no_such_table_here\""}};
  for (const auto& [name, why] : cases) {
    EXPECT_EQ(TovanaWith("--analysis '" + world->Root() + "/" + name + "' --dataset " + name + " setup extent --name A"), 1)
        << name;
    EXPECT_NE(errors.find(why), std::string::npos) << name << ": " << errors;
    ASSERT_EQ(TovanaWith("datasets"), 0) << errors;
    EXPECT_NE(output.find("not readable"), std::string::npos) << output;
  }
  PlainCopy("Plain");
  EXPECT_EQ(TovanaWith("datasets import --postgis 'PG:host=" + world->Root() + "/no-server dbname=x' Plain"), 1);
  EXPECT_NE(errors.find("cannot be opened"), std::string::npos) << errors;
  EXPECT_EQ(TovanaWith("datasets import --postgis 'dbname=x' Plain"), 1);
  EXPECT_NE(errors.find("is not a PostgreSQL connection string"), std::string::npos) << errors;
}

} // namespace
} // namespace tov::test
