# The browser build's libraries, under the names the desktop build gets from pkg-config and
# find_package, so engine/ and game/ link the same way on both. SDL2, SDL2_mixer, Bullet and
# SQLite (and qrcodegen) were built for wasm from Debian's source packages by scripts/web-libs (ORC_WEB_DEPS);
# glm, nlohmann-json and stb are Debian's headers.
set(ORC_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web/deps/prefix" CACHE PATH "wasm libraries made by scripts/web-libs")
if(NOT EXISTS "${ORC_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "${ORC_WEB_DEPS}: no wasm libraries here; run scripts/web-libs first")
endif()

function(orc_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}")
  if(L_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${L_LIBS}")
  endif()
  if(L_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_OPTIONS "${L_OPTIONS}")
  endif()
endfunction()

set(d ${ORC_WEB_DEPS})
orc_web_library(PkgConfig::SDL2 INCLUDES ${d}/include/SDL2 LIBS ${d}/lib/libSDL2.a)
orc_web_library(PkgConfig::SDL2_MIXER INCLUDES ${d}/include/SDL2 LIBS ${d}/lib/libSDL2_mixer.a)
orc_web_library(PkgConfig::BULLET INCLUDES ${d}/include/bullet
  LIBS "${d}/lib/libBulletDynamics.a;${d}/lib/libBulletCollision.a;${d}/lib/libLinearMath.a")
orc_web_library(PkgConfig::SQLITE3 INCLUDES ${d}/include LIBS ${d}/lib/libsqlite3.a)
orc_web_library(PkgConfig::QRCODEGEN INCLUDES ${d}/include/qrcodegen LIBS ${d}/lib/libqrcodegen.a)
# Header-only libraries from Debian: linked one by one into a folder of their own, because
# /usr/include itself would bring the host's C library headers into a wasm build.
set(ORC_WEB_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
foreach(dir glm nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing; run scripts/setup")
  endif()
  file(MAKE_DIRECTORY ${ORC_WEB_HOST_INCLUDE})
  file(CREATE_LINK /usr/include/${dir} ${ORC_WEB_HOST_INCLUDE}/${dir} SYMBOLIC)
endforeach()
orc_web_library(glm::glm INCLUDES ${ORC_WEB_HOST_INCLUDE})
orc_web_library(nlohmann_json::nlohmann_json INCLUDES ${ORC_WEB_HOST_INCLUDE})
orc_web_library(Threads::Threads INCLUDES "")
# Debian's libstb-dev has the headers; its compiled libstb is for the host, so the two parts we
# use are compiled here.
add_library(orc_web_stb STATIC ${CMAKE_SOURCE_DIR}/web/stb_parts.c)
target_include_directories(orc_web_stb SYSTEM PUBLIC ${ORC_WEB_HOST_INCLUDE}/stb)
add_library(PkgConfig::STB ALIAS orc_web_stb)

# Emscripten's libc++ 14 keeps coroutines under <experimental/coroutine>; web/include/coroutine
# gives them their C++20 names.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# emcc brings its own SDL 1 (headers and JS) unless told not to: ours is SDL 2 from Debian.
add_compile_options(-sUSE_SDL=0)
add_link_options(-sUSE_SDL=0)
# The level, table and script loaders report bad files through exceptions; let them be caught.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The page is built for speed: Release at -O2 (-O3 made the wasm 34 KB bigger, gzipped, for
# nothing a frame showed). Clang 14 (Debian's emscripten) crashes splitting the loading scene's
# coroutines at -O2 and -O3, so that one file is built at -Os (web/CMakeLists.txt); the other
# coroutine files build at -O2.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
  message(WARNING "the browser build is meant to be made with CMAKE_BUILD_TYPE=Release (scripts/web does)")
endif()
