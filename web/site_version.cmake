# Writes the service worker for the site folder. Its cache is named by a digest of every file it
# keeps, so a build that changes any of them changes the worker; beside each file it writes the
# file's size and SHA-256, which the worker checks every answer against before keeping it.
#   cmake -DSITE=dir -DTEMPLATE=sw.js.in -DFILES="a;b;..." -P site_version.cmake
set(digests "")
set(GLIMMER_SITE_FILES "")
foreach(name IN LISTS FILES)
  file(SHA256 ${SITE}/${name} digest)
  file(SIZE ${SITE}/${name} size)
  string(APPEND digests "${name} ${digest}\n")
  string(APPEND GLIMMER_SITE_FILES "\n  ['${name}', ${size}, '${digest}'],")
endforeach()
string(SHA256 GLIMMER_SITE_VERSION "${digests}")
string(SUBSTRING ${GLIMMER_SITE_VERSION} 0 16 GLIMMER_SITE_VERSION)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
