// The remote configuration: the request to the configuration server, its codec (a cycling
// XOR key, then standard Base64) and the reply handed to Info::GameSparks.
#pragma once

#include <string>

namespace eng {
struct HttpResponse;
}

// True for an ASCII letter, a digit, '+' or '/'.
bool is_base64(unsigned char c);
// XOR with the codec key, then padded Base64. A length of 0 means "up to the first NUL".
std::string gorvanta_encode(const unsigned char* bytes, unsigned int length);
// Base64 back to bytes (reading stops at '=' or any other character), then the XOR.
std::string gorvanta_decode(const std::string& text);

// Largest reply body taken; anything bigger is refused.
constexpr size_t REMOTE_CONFIG_MAX_BODY = 64 * 1024;

// The request URL: "http://<host>[:port]/gorvanta/?q=<encoded "cfg=" + access key>".
std::string Remote_Config_URL();
// Sends the request; the reply is applied to g_Info on the main thread, whatever scene runs then.
void Remote_Config_Request();
// The completion: status 200 with a body is decoded and read, anything else logs one line.
void Remote_Config_On_Response(const eng::HttpResponse& response);
// Parses the decoded reply and passes its sixteen values to Info::GameSparks. False (with one
// log line, nothing changed) when it is not a JSON object.
bool Remote_Config_Read_JSON(const std::string& text);
