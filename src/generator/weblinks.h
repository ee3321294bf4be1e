#pragma once

namespace tarvel::weblinks {

// The three web pages the program points to: in the page comment, the about window and
// the main window's links.
inline constexpr char16_t productPage[] = u"https://tarvel.example/";
inline constexpr char16_t makerHomePage[] = u"https://maker.tarvel.example/";
inline constexpr char16_t donationPage[] = u"https://maker.tarvel.example/donate";

} // namespace tarvel::weblinks
