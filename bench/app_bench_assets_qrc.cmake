# Writes a Qt resource collection listing every combination file of ASSETS_DIR under :/assets,
# for the benchmark that reads the assets from Qt resources. Usage: cmake -DASSETS_DIR=... -DQRC=... -P
file(GLOB files RELATIVE ${ASSETS_DIR} ${ASSETS_DIR}/*.txt)
list(SORT files)
set(text "<RCC>\n  <qresource prefix=\"/assets\">\n")
foreach(file ${files})
  string(APPEND text "    <file alias=\"${file}\">${ASSETS_DIR}/${file}</file>\n")
endforeach()
string(APPEND text "  </qresource>\n</RCC>\n")
file(WRITE ${QRC} "${text}")
