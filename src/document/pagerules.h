#pragma once

#include "form.h"

#include <QStringList>

namespace tarvel {

// Why a form that passes checkForm may still not be generated in its page style, one line
// per problem, each naming the elements concerned; empty when it may be. The classic page
// has none of these rules: it has always allowed a repeated tag.
//
// A modern page reads each field by its tag once, so a tag may serve two elements only when
// both are radio buttons of one group, and no tag may be a password's tag with "_A" or "_B"
// (the password's two inputs). With kept submissions, tags beginning with "TARVEL_" are the
// table's own and a tag names a column of at most 63 characters; the submissions folder,
// when given, is an absolute path. A mail needs valid addresses for its recipients and
// sender, and a way out that is empty (sendmail), smtp://HOST:PORT or smtps://HOST:PORT.
QStringList checkPageRules(const Form &form);

} // namespace tarvel
