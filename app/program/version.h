// The program's version, as the About box and "kwo --version" show it.
#ifndef KWO_APP_PROGRAM_VERSION_H_
#define KWO_APP_PROGRAM_VERSION_H_

inline constexpr char kKwoVersion[] = "1.2b";

#endif  // KWO_APP_PROGRAM_VERSION_H_
