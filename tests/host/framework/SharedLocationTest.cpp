// Reading where a shared analysis is; no database needed.
#include "host/framework/SharedAnalysis.h"
#include "Prelude.h"

#include <gtest/gtest.h>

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
  EXPECT_TRUE(SharedAnalysis::IsLocation("PG:dbname=x"));
  EXPECT_TRUE(SharedAnalysis::IsLocation("pg:dbname=x"));
  EXPECT_TRUE(SharedAnalysis::IsLocation("POSTGRESQL://h/db"));
  EXPECT_FALSE(SharedAnalysis::IsLocation("/home/ann/analysis"));
  EXPECT_FALSE(SharedAnalysis::IsLocation("postgresql-notes"));
  EXPECT_FALSE(SharedAnalysis::IsLocation("analysis"));
}

TEST(SharedLocationTest, MalformedTextIsRefusedWithTheReason) {
  for (const char* text : {"PG:host='unclosed", "PG:dbname", "PG:dbname=x schema=" /* 64 bytes: */
                           "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}) {
    try {
      SharedAnalysis::ParseLocation(text);
      ADD_FAILURE() << text << " was accepted";
    } catch (const HostError& e) {
      EXPECT_NE(e.Description().find("cannot be used"), std::string::npos) << e.Description();
    }
  }
}

} // namespace
} // namespace tov::test
