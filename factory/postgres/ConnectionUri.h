#pragma once
// PostgreSQL connection URIs as the settings and the command line give them
// ("postgresql://user:password@host:port/database?keyword=value"). The URI itself goes to libpq
// unparsed; this only finds its passwords, so that no message shows one.

#include <string>
#include <string_view>

namespace factory {

// `uri` with the password after "user:" and every "password=" query value replaced by "***".
std::string MaskPassword(std::string_view uri);

// `message` (a text about `uri`) with `uri` shown masked and every password of `uri`, as written
// or percent-decoded, replaced by "***" wherever it appears.
std::string MaskPasswordIn(std::string message, std::string_view uri);

}  // namespace factory
