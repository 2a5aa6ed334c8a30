# Install rules. The program and its delivered Data tree go together into one folder, with
# the marker that tells the program it is installed; bin/ gets links to the executables;
# the desktop gets the icons, the menu entry and the software-centre metadata; man gets the
# manual pages in English and French, bash the completion of zelkohtml-gen, and the doc
# folder the copyright and the changelog. The Debian package (cmake/Package.cmake) is made of
# the same rules.
#
#   cmake --install build --prefix /usr/local
#
# An installed copy never writes into its folder, whoever runs it (root too): each user gets
# a Data tree of their own under $XDG_DATA_HOME/zelkohtml/ (~/.local/share/zelkohtml/), and
# the help page and the name days are read from the install folder.
include(GNUInstallDirs)

set(ZK_INSTALL_APPDIR "lib/zelkohtml" CACHE STRING
    "Folder of the executables and their Data tree, relative to the install prefix")

# The files of the Data tree delivered with the program, relative to Data/.
set(ZK_DELIVERED_DATA_FILES Bin/fetes.txt Aide/ZelkoHTMLDOC.htm)

set(_zk_programs)
foreach(_zk_target zelkohtml zelkohtml-gen)
    if(TARGET ${_zk_target})
        list(APPEND _zk_programs ${_zk_target})
    endif()
endforeach()

if(_zk_programs)
    install(TARGETS ${_zk_programs} RUNTIME DESTINATION ${ZK_INSTALL_APPDIR})
    # A stripped install (the package's) loses the sections nothing reads at run time too,
    # as Debian's own packaging strips them: the compilers' names and the old notes.
    set(_zk_installed_dir "${ZK_INSTALL_APPDIR}")
    if(NOT IS_ABSOLUTE "${_zk_installed_dir}")
        set(_zk_installed_dir "\${CMAKE_INSTALL_PREFIX}/${_zk_installed_dir}")
    endif()
    foreach(_zk_program ${_zk_programs})
        install(CODE "
            if(CMAKE_INSTALL_DO_STRIP)
                execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                                        --remove-section=.note
                                        \"\$ENV{DESTDIR}${_zk_installed_dir}/${_zk_program}\"
                                RESULT_VARIABLE _status)
                if(NOT _status EQUAL 0)
                    message(FATAL_ERROR \"strip failed on ${_zk_program}\")
                endif()
            endif()
        ")
    endforeach()
    # What tells the program it runs from an install rather than where it was built.
    install(FILES ${CMAKE_SOURCE_DIR}/data/installed DESTINATION ${ZK_INSTALL_APPDIR})

    # Only the delivered files: name days and help page. The package's maintainer scripts
    # never touch them either (cmake/Package.cmake).
    foreach(_zk_file ${ZK_DELIVERED_DATA_FILES})
        get_filename_component(_zk_dir "${_zk_file}" DIRECTORY)
        install(FILES ${CMAKE_SOURCE_DIR}/data/Data/${_zk_file}
                DESTINATION ${ZK_INSTALL_APPDIR}/Data/${_zk_dir})
    endforeach()

    # Links in bin/, relative when both folders are under the prefix, so that the
    # installed tree can be moved or packaged with DESTDIR.
    if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR IS_ABSOLUTE "${ZK_INSTALL_APPDIR}")
        set(_zk_link_target "${ZK_INSTALL_APPDIR}")
        if(NOT IS_ABSOLUTE "${_zk_link_target}")
            set(_zk_link_target "\${CMAKE_INSTALL_PREFIX}/${ZK_INSTALL_APPDIR}")
        endif()
    else()
        file(RELATIVE_PATH _zk_link_target "/prefix/${CMAKE_INSTALL_BINDIR}"
             "/prefix/${ZK_INSTALL_APPDIR}")
    endif()
    set(_zk_bindir "${CMAKE_INSTALL_BINDIR}")
    if(NOT IS_ABSOLUTE "${_zk_bindir}")
        set(_zk_bindir "\${CMAKE_INSTALL_PREFIX}/${_zk_bindir}")
    endif()
    foreach(_zk_program ${_zk_programs})
        install(CODE "
            set(_link \"\$ENV{DESTDIR}${_zk_bindir}/${_zk_program}\")
            message(STATUS \"Installing: \${_link}\")
            file(MAKE_DIRECTORY \"\$ENV{DESTDIR}${_zk_bindir}\")
            file(REMOVE \"\${_link}\")
            file(CREATE_LINK \"${_zk_link_target}/${_zk_program}\" \"\${_link}\" SYMBOLIC)
            list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${_link}\")
        ")
    endforeach()
endif()

if(TARGET zelkohtml)
    install(FILES ${CMAKE_SOURCE_DIR}/data/icons/zelkohtml-32.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
            RENAME zelkohtml.png)
    install(FILES ${CMAKE_SOURCE_DIR}/data/icons/zelkohtml.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES ${CMAKE_SOURCE_DIR}/data/zelkohtml.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()

# The folder of the executables as an absolute path at install time, for the manual pages.
set(_zk_appdir "${ZK_INSTALL_APPDIR}")
if(NOT IS_ABSOLUTE "${_zk_appdir}")
    set(_zk_appdir "\${CMAKE_INSTALL_PREFIX}/${_zk_appdir}")
endif()
set(_zk_mandir "${CMAKE_INSTALL_MANDIR}")
if(NOT IS_ABSOLUTE "${_zk_mandir}")
    set(_zk_mandir "\${CMAKE_INSTALL_PREFIX}/${_zk_mandir}")
endif()

# zk_install_manual(PAGE LANGUAGE): data/man/PAGE[.LANGUAGE].1.in, made at install time so
# that it names the folder where this install puts the program, and gzipped.
function(zk_install_manual page language)
    set(_source "${CMAKE_SOURCE_DIR}/data/man/${page}.1.in")
    set(_dir "${_zk_mandir}/man1")
    if(language)
        set(_source "${CMAKE_SOURCE_DIR}/data/man/${page}.${language}.1.in")
        set(_dir "${_zk_mandir}/${language}/man1")
    endif()
    install(CODE "
        set(PROJECT_VERSION \"${PROJECT_VERSION}\")
        set(ZK_APPDIR \"${_zk_appdir}\")
        set(_dir \"\$ENV{DESTDIR}${_dir}\")
        message(STATUS \"Installing: \${_dir}/${page}.1.gz\")
        file(MAKE_DIRECTORY \"\${_dir}\")
        configure_file(\"${_source}\" \"\${_dir}/${page}.1\" @ONLY)
        execute_process(COMMAND gzip -9nf \"\${_dir}/${page}.1\" RESULT_VARIABLE _status)
        if(NOT _status EQUAL 0)
            message(FATAL_ERROR \"gzip failed on \${_dir}/${page}.1\")
        endif()
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${_dir}/${page}.1.gz\")
    ")
endfunction()

foreach(_zk_program ${_zk_programs})
    zk_install_manual(${_zk_program} "")
    zk_install_manual(${_zk_program} fr)
endforeach()

if(TARGET zelkohtml)
    install(FILES ${CMAKE_SOURCE_DIR}/data/fr.free.zelkohtml.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
if(TARGET zelkohtml-gen)
    install(FILES ${CMAKE_SOURCE_DIR}/data/completion/zelkohtml-gen
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endif()
if(_zk_programs)
    install(FILES ${CMAKE_SOURCE_DIR}/data/debian/copyright
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zelkohtml)
    # What lintian is told about the package where its checks cannot see the truth.
    install(FILES ${CMAKE_SOURCE_DIR}/data/debian/lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME zelkohtml)
    # The changelog, in Debian's format, gzipped as Debian wants it: changelog.gz, the name a
    # package whose version has no Debian revision (a native one) gives it.
    set(_zk_docdir "${CMAKE_INSTALL_DATADIR}/doc/zelkohtml")
    if(NOT IS_ABSOLUTE "${_zk_docdir}")
        set(_zk_docdir "\${CMAKE_INSTALL_PREFIX}/${_zk_docdir}")
    endif()
    install(CODE "
        set(_dir \"\$ENV{DESTDIR}${_zk_docdir}\")
        message(STATUS \"Installing: \${_dir}/changelog.gz\")
        file(MAKE_DIRECTORY \"\${_dir}\")
        execute_process(COMMAND gzip -9nc \"${CMAKE_SOURCE_DIR}/data/debian/changelog\"
                        OUTPUT_FILE \"\${_dir}/changelog.gz\" RESULT_VARIABLE _status)
        if(NOT _status EQUAL 0)
            message(FATAL_ERROR \"gzip failed on the changelog\")
        endif()
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${_dir}/changelog.gz\")
    ")
endif()
