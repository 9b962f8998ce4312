# cmake -DTEMPLATE=page.in -DENGINE=engine.js -DFRONT=front.js -DOUTPUT=page.html -P InlinePage.cmake
# The page with both scripts inside it, so that it asks for no other file. A
# "</script" inside a script would end its element early: written "<\/script".
file(READ ${TEMPLATE} page)
foreach(part ENGINE FRONT)
    file(READ ${${part}} script)
    string(REPLACE "</script" "<\\/script" script "${script}")
    string(REPLACE "@${part}@" "${script}" page "${page}")
endforeach()
file(WRITE ${OUTPUT}.part "${page}")
file(RENAME ${OUTPUT}.part ${OUTPUT})
