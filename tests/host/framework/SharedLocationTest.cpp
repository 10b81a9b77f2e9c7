// Reading where a shared analysis is; no database needed.
#include "Errors.h"
#include "host/framework/SharedAnalysis.h"
#include "Prelude.h"

namespace tov::test {
namespace {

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

} // namespace
} // namespace tov::test
