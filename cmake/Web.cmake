# The browser build (emcmake): WebGL2 and the html5 API instead of SDL2, emscripten's
# OpenAL, and Bullet (plus GoogleTest for the suite) compiled for wasm by
# scripts/web-deps.sh into ARENA_WEB_DEPS. The header-only libraries come through
# the links that script puts in ARENA_WEB_DEPS/include.
set(ARENA_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web/deps" CACHE PATH "Libraries built for wasm by scripts/web-deps.sh")
set(ARENA_WEB ON)

add_library(arena_web_headers INTERFACE)
target_include_directories(arena_web_headers SYSTEM INTERFACE ${ARENA_WEB_DEPS}/include)
add_library(glm::glm ALIAS arena_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS arena_web_headers)

add_library(arena_web_openal INTERFACE)
target_link_libraries(arena_web_openal INTERFACE openal)
add_library(OpenAL::OpenAL ALIAS arena_web_openal)

set(BULLET_INCLUDE_DIRS ${ARENA_WEB_DEPS}/bullet/include/bullet)
set(BULLET_LIBRARIES
  ${ARENA_WEB_DEPS}/bullet/lib/libBulletDynamics.a
  ${ARENA_WEB_DEPS}/bullet/lib/libBulletCollision.a
  ${ARENA_WEB_DEPS}/bullet/lib/libLinearMath.a)

# The game catches exceptions in a few places (parsers of outside input), which
# emscripten ignores unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
