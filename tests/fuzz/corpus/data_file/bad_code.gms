parameter fun_data_(*,fun_s_,*) /
1.0.x 1
