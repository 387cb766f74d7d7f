#pragma once
// PostgreSQL connection strings as the settings and the command line give them: URIs
// ("postgresql://user:password@host:port/database?keyword=value") and libpq's keyword/value form
// ("host=db.line user=station password='a b' dbname=factory"). The string itself goes to libpq
// unparsed; this finds its passwords, so that no message shows one, and refuses strings whose
// password libpq would read otherwise than the person who wrote them meant.

#include <string>
#include <string_view>

namespace factory {

// `uri` with the password after "user:", every "password=" query value and every "password"
// keyword's value (a URI or the keyword form) replaced by "***".
std::string MaskPassword(std::string_view uri);

// `message` (a text about `uri`) with `uri` shown masked and every password of `uri`, as written,
// percent-decoded or as libpq reads it, replaced by "***" wherever it appears.
std::string MaskPasswordIn(std::string message, std::string_view uri);

// Why `conninfo` must not go to libpq, empty when it may; the reason never quotes it. Refused:
// a string libpq cannot read (its messages quote the piece they stumble on, which may be part of
// a password with an unescaped "&", a space or a quote), and a URI with an "@" besides the one
// ending its user information (an unescaped "@" or "/" in a password makes libpq read the rest
// of the password as host, port or database, and quote it in its messages).
std::string ConnectionStringProblem(std::string_view conninfo);

}  // namespace factory
