// A font program held open in harfbuzz, for the tests that read fonts (the
// forms' own fonts, the PDF font cut). Each test adds the questions it asks.
#pragma once

#include <hb.h>

#include <string>
#include <utility>

namespace dorvane::teste {

class FonteHarfbuzz {
 public:
  explicit FonteHarfbuzz(std::string bytes) : bytes_(std::move(bytes)) {
    blob_ = hb_blob_create(bytes_.data(), static_cast<unsigned>(bytes_.size()),
                           HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    face_ = hb_face_create(blob_, 0);
    font_ = hb_font_create(face_);
  }
  ~FonteHarfbuzz() {
    hb_font_destroy(font_);
    hb_face_destroy(face_);
    hb_blob_destroy(blob_);
  }
  FonteHarfbuzz(const FonteHarfbuzz&) = delete;
  FonteHarfbuzz& operator=(const FonteHarfbuzz&) = delete;

  const std::string& bytes() const { return bytes_; }
  hb_face_t* face() const { return face_; }
  hb_font_t* font() const { return font_; }

 private:
  std::string bytes_;
  hb_blob_t* blob_ = nullptr;
  hb_face_t* face_ = nullptr;
  hb_font_t* font_ = nullptr;
};

}  // namespace dorvane::teste
