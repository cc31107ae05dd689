// The origin that tells the program's own page from any other address.
#include "src/regras/origem.hpp"

#include <gtest/gtest.h>

namespace dorvane::host {
namespace {

TEST(Origem, DoEndereco) {
  struct Caso {
    const char* url;
    const char* origem;
  } casos[] = {
      {"dorvane://app/index.html", "dorvane://app"},
      {"DORVANE://App/x?y#z", "dorvane://app"},
      {"dorvane://app", "dorvane://app"},
      {"dorvane://outro/index.html", "dorvane://outro"},
      {"dorvane://usuario@app/", "dorvane://app"},
      {"about:blank", ""},
      {"about:srcdoc", ""},
      {"", ""},
      {"://app/", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(origemDe(c.url), c.origem);
  }
  EXPECT_TRUE(mesmaOrigem("dorvane://app/a.js", "dorvane://app/index.html"));
  EXPECT_FALSE(mesmaOrigem("dorvane://outro/", "dorvane://app/index.html"));
  EXPECT_FALSE(mesmaOrigem("about:blank", "about:blank"));
}

}  // namespace
}  // namespace dorvane::host
